#pragma once
// A hanging chain that lengthens itself: segments hinge-jointed one to the
// next between a fixed anchor and a loose end. Whenever the newest segment has
// sagged more than minDiastance away from the anchor, another segment is
// inserted at the anchor.
#include "engine/behaviour.h"
#include "engine/scene.h"

namespace engine {
class GameObject;
}

class RopeControll : public engine::Behaviour {
 public:
  /// The fixed end; carries a rigid body.
  engine::GameObject* _anchor = nullptr;
  /// One segment: carries a hinge joint and a rigid body.
  engine::Template _ropePrefab;
  /// The loose end; carries a hinge joint.
  engine::GameObject* _player = nullptr;
  /// Distance from the anchor at which a new segment is added.
  float minDiastance = 1.0f;
  /// A chain whose joints cannot hold would otherwise grow every frame for
  /// ever; past this many segments it stops growing (and says so once).
  int maxSegments = 256;

  /// The most recently created segment, and the one the next joins to.
  engine::GameObject* _lastRope = nullptr;
  engine::GameObject* _curRope = nullptr;

  int segmentCount() const { return segmentCount_; }

  void Awake() override;
  void Update() override;

  /// Inserts a new segment between the anchor and the current one.
  void CreateRope();

 private:
  /// A new segment under this object, hinged to the anchor; null when the
  /// template or the anchor is unusable (logged).
  engine::GameObject* SpawnSegment();

  int segmentCount_ = 0;
  bool capReported_ = false;
};
