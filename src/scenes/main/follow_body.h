#pragma once
// Moves its object's kinematic body onto a target object at every physics
// step. The rope's far end rides on the shield this way: the rope follows the
// shield but never pulls it, since a kinematic body answers to no joint.
#include "engine/behaviour.h"

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace scenes {

class FollowBody : public engine::Behaviour {
 public:
  engine::Transform* target = nullptr;

  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Rigidbody2D* body_ = nullptr;
};

}  // namespace scenes
