#pragma once
// Components that own Box2D joints. Box2D destroys a joint by itself when a
// body it holds is destroyed; the world then tells the owner here so the
// owner never touches the dead joint.
class b2Joint;

namespace engine {

class JointOwner {
 public:
  virtual void JointLost(b2Joint* joint) = 0;

 protected:
  ~JointOwner() = default;
};

}  // namespace engine
