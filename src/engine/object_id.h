#pragma once
// Generation-checked identities for scene objects, so a reference kept by a
// behaviour can tell that the object it points at has been destroyed.
#include <cstdint>

namespace engine {

class GameObject;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  constexpr bool operator==(const ObjectId&) const = default;
};

/// The process-wide table behind ObjectId. Slots are reused with a new
/// generation, so a stale id resolves to nullptr.
class ObjectRegistry {
 public:
  static ObjectId Add(GameObject* object);
  static void Remove(ObjectId id);
  static GameObject* Resolve(ObjectId id);
  static int LiveCount();
};

}  // namespace engine
