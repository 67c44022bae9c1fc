#pragma once
// A rope between two bodies: a chain of small dynamic segments, each held to
// the next by a distance constraint that lets the rope go slack but never
// longer than its rest length (one more constraint ties the two ends
// directly, at the rope's full length, so the chain cannot stretch under a
// heavy end). The distance constraints form one group whose
// stretching scale multiplies every rest length: 1 is the rope as built, 0
// pulls both ends together.
//
// The segments have no shapes, so the rope touches nothing. The rope is built
// before the first step in which both end bodies exist; if one of them goes,
// the rope goes too and is built again when both are back.
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/physics/joint_owner.h"

class b2Body;
class b2DistanceJoint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

/// The group of distance constraints of one rope.
struct RopeDistanceConstraints {
  /// Multiplies the rest length of every segment; 0 gives a rope of no length.
  float stretchingScale = 1.0f;
};

class Rope : public Behaviour, public JointOwner {
 public:
  ~Rope() override;

  /// The two ends and where on each body the rope is tied (local points).
  void SetEnds(Rigidbody2D* start, Vec2 startAnchor, Rigidbody2D* end, Vec2 endAnchor);
  Rigidbody2D* startBody() const { return start_.get(); }
  Rigidbody2D* endBody() const { return end_.get(); }

  /// Shape of the rope, read when it is built.
  int segmentCount = 8;
  /// Rest length of each of the segmentCount + 1 links.
  float linkLength = 0.3f;
  float segmentMass = 0.02f;
  float segmentGravityScale = 1.0f;
  float segmentDrag = 0.5f;

  RopeDistanceConstraints distanceConstraints;
  /// Whether the rope is drawn; the drawing component reads it.
  bool rendererEnabled = true;

  /// The rope's points in world space, from the start anchor through every
  /// segment to the end anchor, as of the last step. Empty until built.
  const std::vector<Vec2>& points() const { return points_; }
  bool built() const { return !segments_.empty() && !broken_; }
  /// The longest the rope can be at the current stretching scale.
  float maxLength() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void JointLost(b2Joint* joint) override;

 private:
  friend class PhysicsWorld;
  void BuildIfDue();
  void ApplyScale();
  void UpdatePoints();
  void Teardown();
  void Forget();

  PhysicsWorld* world_ = nullptr;
  Ref<Rigidbody2D> start_;
  Ref<Rigidbody2D> end_;
  Vec2 startAnchor_;
  Vec2 endAnchor_;
  std::vector<b2Body*> segments_;
  std::vector<b2DistanceJoint*> links_;
  std::vector<Vec2> points_;
  float appliedScale_ = -1;
  bool broken_ = false;  // a link was lost with an end body
};

}  // namespace engine
