#pragma once
// Position, rotation and scale of an object relative to its parent, with the
// world values derived from the chain of parents. The hierarchy itself (parent
// and children) lives here too.
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;

/// A 2D affine map: p' = (a c; b d) p + (tx, ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const;
  Affine2 Inverse() const;
  static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p);
  /// Degrees counter-clockwise about z.
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s);

  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  /// Product of the scales up the chain (exact for the unrotated and uniformly
  /// scaled hierarchies the game uses).
  Vec2 lossyScale() const;
  /// Moves by `delta` in world space.
  void Translate(Vec2 delta) { SetPosition(position() + delta); }

  Affine2 localToWorld() const;
  Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return localToWorld().Inverse().Apply(world); }

  Transform* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0));
  }

  /// Re-parents this object. With `worldPositionStays` the world position,
  /// rotation and scale are kept; otherwise the local values are.
  void SetParent(Transform* newParent, bool worldPositionStays = true);

  /// Counts every write to this transform or to any transform above it since
  /// creation; components compare it to notice moves they did not make.
  unsigned version() const;

 private:
  friend class GameObject;
  friend class Scene;
  void Touch() { ++ownVersion_; }

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec2 localPosition_{};
  float localRotation_ = 0;
  Vec2 localScale_{1, 1};
  unsigned ownVersion_ = 0;
};

}  // namespace engine
