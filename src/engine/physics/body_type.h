#pragma once
// How the physics step treats a rigid body.

namespace engine {

enum class RigidbodyType2D {
  /// Moved by gravity, forces and contacts.
  kDynamic,
  /// Moved only by its velocity or by MovePosition/MoveRotation; pushes dynamic
  /// bodies it meets and is never pushed.
  kKinematic,
  /// Never moves in the step; writing its transform places it.
  kStatic,
};

}  // namespace engine
