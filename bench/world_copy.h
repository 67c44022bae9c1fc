#pragma once
// A bare Box2D world holding copies of every body of another: the same body
// types, poses, velocities, damping, fixtures with their collision filters,
// and the distance and revolute joints between them. Stepping it measures
// what Box2D alone costs for the live world's contents; a BareWorld also
// writes each moved body's pose back after the step, as the live world
// writes its bodies' positions and turns back to the game's transforms.
#include <box2d/box2d.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace bench {

/// Copies `from`; `tracked` bodies' copies are appended to `trackedOut` in
/// the order the world lists them.
inline std::unique_ptr<b2World> CopyWorld(b2World& from, const std::vector<b2Body*>& tracked = {},
                                          std::vector<b2Body*>* trackedOut = nullptr) {
  auto world = std::make_unique<b2World>(from.GetGravity());
  std::map<b2Body*, b2Body*> copies;
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.gravityScale = b->GetGravityScale();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    b2Body* copy = world->CreateBody(&def);
    copies[b] = copy;
    if (trackedOut && std::find(tracked.begin(), tracked.end(), b) != tracked.end()) {
      trackedOut->push_back(copy);
    }
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      fd.userData = f->GetUserData();  // noted only, never followed
      copy->CreateFixture(&fd);
    }
    b2MassData md;
    b->GetMassData(&md);
    copy->SetMassData(&md);
  }
  for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
    b2Body* a = copies[j->GetBodyA()];
    b2Body* b = copies[j->GetBodyB()];
    if (j->GetType() == e_distanceJoint) {
      auto* dj = static_cast<b2DistanceJoint*>(j);
      b2DistanceJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.localAnchorA = dj->GetLocalAnchorA();
      def.localAnchorB = dj->GetLocalAnchorB();
      def.length = dj->GetLength();
      def.minLength = dj->GetMinLength();
      def.maxLength = dj->GetMaxLength();
      def.stiffness = dj->GetStiffness();
      def.damping = dj->GetDamping();
      def.collideConnected = dj->GetCollideConnected();
      world->CreateJoint(&def);
    } else if (j->GetType() == e_revoluteJoint) {
      auto* rj = static_cast<b2RevoluteJoint*>(j);
      b2RevoluteJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.localAnchorA = rj->GetLocalAnchorA();
      def.localAnchorB = rj->GetLocalAnchorB();
      def.referenceAngle = rj->GetReferenceAngle();
      def.enableLimit = rj->IsLimitEnabled();
      def.lowerAngle = rj->GetLowerLimit();
      def.upperAngle = rj->GetUpperLimit();
      def.enableMotor = rj->IsMotorEnabled();
      def.motorSpeed = rj->GetMotorSpeed();
      def.maxMotorTorque = rj->GetMaxMotorTorque();
      def.collideConnected = rj->GetCollideConnected();
      world->CreateJoint(&def);
    }
  }
  return world;
}

/// A copy of a world that, after each step, reads every body's position and
/// angle and, when either changed, writes them to a pose of its own (the
/// position, the turn in degrees): the writes the live world makes into its
/// transforms after its step, without the rest of the game. Its contact
/// listener notes beginning contacts as the live world's does.
class BareWorld {
 public:
  explicit BareWorld(b2World& from) : world_(CopyWorld(from)) {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
      poses_.push_back({b, b->GetPosition(), b->GetAngle(), b->GetPosition(), 0});
    }
    contacts_.pending.reserve(64);
    world_->SetContactListener(&contacts_);
  }
  BareWorld(const BareWorld&) = delete;  // the world keeps the listener's address
  BareWorld& operator=(const BareWorld&) = delete;
  void Step(float dt, int velocityIterations, int positionIterations) {
    contacts_.pending.clear();
    world_->Step(dt, velocityIterations, positionIterations);
    for (Pose& pose : poses_) {
      const b2Vec2 p = pose.body->GetPosition();
      const float a = pose.body->GetAngle();
      if (p == pose.lastPosition && a == pose.lastAngle) continue;
      pose.position = p;
      pose.degrees = a * 57.29578f;
      pose.lastPosition = p;
      pose.lastAngle = a;
    }
  }
  b2World& world() { return *world_; }

 private:
  struct Pose {
    b2Body* body;
    b2Vec2 lastPosition;
    float lastAngle;
    b2Vec2 position;
    float degrees;
  };
  /// Notes each contact as it begins, between fixtures that both belong to
  /// the game's colliders, with the point and the bodies' velocities there:
  /// the work the live world's contact listener does inside the step.
  struct ContactNotes final : b2ContactListener {
    struct Note {
      b2Fixture* a;
      b2Fixture* b;
      bool sensor;
      b2Vec2 point, velocityA, velocityB;
    };
    std::vector<Note> pending;
    void BeginContact(b2Contact* contact) override {
      b2Fixture* a = contact->GetFixtureA();
      b2Fixture* b = contact->GetFixtureB();
      if (!a->GetUserData().pointer || !b->GetUserData().pointer) return;
      b2Body* ba = a->GetBody();
      b2Body* bb = b->GetBody();
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      const b2Vec2 p = contact->GetManifold()->pointCount > 0
                           ? wm.points[0]
                           : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
      pending.push_back({a, b, a->IsSensor() || b->IsSensor(), p,
                         ba->GetLinearVelocityFromWorldPoint(p),
                         bb->GetLinearVelocityFromWorldPoint(p)});
    }
  };
  std::unique_ptr<b2World> world_;
  std::vector<Pose> poses_;
  ContactNotes contacts_;
};

}  // namespace bench
