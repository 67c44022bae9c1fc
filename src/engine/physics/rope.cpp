#include "engine/physics/rope.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

Rope::~Rope() {
  if (world_) {
    Teardown();
    world_->Remove(this);
  }
}

void Rope::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_) {
    Log::Error("rope on \"{}\" has no physics world to join", gameObject().name());
    return;
  }
  world_->Add(this);
}

void Rope::OnEnable() {}

void Rope::OnDisable() {
  Teardown();
}

void Rope::OnDestroy() {
  if (!world_) return;
  Teardown();
  world_->Remove(this);
  world_ = nullptr;
}

void Rope::Forget() {
  world_ = nullptr;
  segments_.clear();
  links_.clear();
}

void Rope::SetEnds(Rigidbody2D* start, Vec2 startAnchor, Rigidbody2D* end, Vec2 endAnchor) {
  Teardown();
  start_.Reset(start);
  end_.Reset(end);
  startAnchor_ = startAnchor;
  endAnchor_ = endAnchor;
}

float Rope::maxLength() const {
  return std::max(0.0f, distanceConstraints.stretchingScale) * linkLength *
         static_cast<float>(segmentCount + 1);
}

void Rope::BuildIfDue() {
  if (!world_ || world_->locked()) return;
  if (broken_) {
    broken_ = false;
    Teardown();
  }
  if (built() || !isActiveAndEnabled()) return;
  Rigidbody2D* s = start_.get();
  Rigidbody2D* e = end_.get();
  if (!s || !e || !s->body() || !e->body() || segmentCount < 1) return;
  b2Body* sb = s->body();
  b2Body* eb = e->body();
  b2Vec2 from = sb->GetWorldPoint(ToB2(startAnchor_));
  b2Vec2 to = eb->GetWorldPoint(ToB2(endAnchor_));
  int links = segmentCount + 1;
  // Segments start evenly spaced on the straight line between the ends.
  for (int i = 1; i <= segmentCount; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(links);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = from + t * (to - from);
    def.gravityScale = segmentGravityScale;
    def.linearDamping = segmentDrag;
    def.angularDamping = segmentDrag;
    def.fixedRotation = true;
    b2Body* seg = world_->world().CreateBody(&def);
    b2MassData md;
    md.mass = segmentMass > 0 ? segmentMass : 0.02f;
    md.center.SetZero();
    md.I = 0;
    seg->SetMassData(&md);
    segments_.push_back(seg);
  }
  auto link = [&](b2Body* a, b2Vec2 localA, b2Body* b, b2Vec2 localB) {
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    def.length = linkLength;
    def.minLength = 0;
    def.maxLength = linkLength;
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<JointOwner*>(this));
    links_.push_back(static_cast<b2DistanceJoint*>(world_->world().CreateJoint(&def)));
  };
  link(sb, ToB2(startAnchor_), segments_.front(), b2Vec2_zero);
  for (size_t i = 1; i < segments_.size(); ++i) {
    link(segments_[i - 1], b2Vec2_zero, segments_[i], b2Vec2_zero);
  }
  link(segments_.back(), b2Vec2_zero, eb, ToB2(endAnchor_));
  // A chain of light links stretches under a heavy end; one more constraint
  // straight from end to end holds the whole rope to its length.
  link(sb, ToB2(startAnchor_), eb, ToB2(endAnchor_));
  appliedScale_ = -1;
  ApplyScale();
  UpdatePoints();
}

void Rope::ApplyScale() {
  if (!built() || broken_) return;
  float scale = std::max(0.0f, distanceConstraints.stretchingScale);
  if (scale == appliedScale_) return;
  appliedScale_ = scale;
  // Box2D keeps every length at or above its linear slop: a scale of 0 pulls
  // each link as short as it can be.
  float length = linkLength * scale;
  for (size_t i = 0; i < links_.size(); ++i) {
    b2DistanceJoint* j = links_[i];
    // The last link is the end-to-end one: as long as all the others together.
    float l = i + 1 == links_.size() ? length * static_cast<float>(links_.size() - 1) : length;
    j->SetMaxLength(std::max(l, b2_linearSlop));
    j->SetLength(l);
    j->SetMinLength(0);
  }
  for (b2Body* seg : segments_) seg->SetAwake(true);
  if (Rigidbody2D* s = start_.get()) s->SetAwake(true);
  if (Rigidbody2D* e = end_.get()) e->SetAwake(true);
}

void Rope::UpdatePoints() {
  points_.clear();
  if (!built() || broken_) return;
  Rigidbody2D* s = start_.get();
  Rigidbody2D* e = end_.get();
  if (s && s->body()) points_.push_back(FromB2(s->body()->GetWorldPoint(ToB2(startAnchor_))));
  for (b2Body* seg : segments_) points_.push_back(FromB2(seg->GetPosition()));
  if (e && e->body()) points_.push_back(FromB2(e->body()->GetWorldPoint(ToB2(endAnchor_))));
}

void Rope::Teardown() {
  if (!world_ || segments_.empty()) {
    links_.clear();
    segments_.clear();
    broken_ = false;
    return;
  }
  if (world_->locked()) {
    Log::Error("rope on \"{}\" removed while the physics world steps", gameObject().name());
    return;
  }
  // Our own joints first, so Box2D has none to report when the segments go.
  for (b2DistanceJoint* j : links_) {
    if (j) world_->world().DestroyJoint(j);
  }
  links_.clear();
  for (b2Body* seg : segments_) world_->world().DestroyBody(seg);
  segments_.clear();
  points_.clear();
  broken_ = false;
}

void Rope::JointLost(b2Joint* joint) {
  // An end body went and took its link along. Box2D is still inside its
  // DestroyBody here, so the rest of the rope goes before the next step.
  for (b2DistanceJoint*& j : links_) {
    if (j == joint) j = nullptr;
  }
  broken_ = true;
  points_.clear();
}

}  // namespace engine
