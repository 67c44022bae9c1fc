/*
 * Steps a Box2D world and keeps the registered components in line with it. FixedStep builds what
 * is missing, copies transforms into bodies, steps, copies poses back and only then hands out
 * contacts. Two listeners lead from Box2D back to the components: one queues contacts during the
 * step, the other tells owners when a joint or fixture dies with its body. The component lists
 * hold bare pointers, so a component must remove itself before it is freed, or be let go through
 * DetachAll.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/rope.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

// Holds references rather than pointers, since a hook run for an earlier contact may destroy
// either collider before this one is delivered.
struct PhysicsWorld::PendingContact {
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  bool sensor = false;
  Vec2 point;
  Vec2 velocityA;
  Vec2 velocityB;
};

// Records contacts as Box2D reports them; acts on none of them.
class PhysicsWorld::ContactRecorder final : public b2ContactListener {
 public:
  std::vector<PendingContact> pending;

  void BeginContact(b2Contact* contact) override {
    auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) return;
    PendingContact pc;
    pc.a = a;
    pc.b = b;
    pc.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Sensor contacts have no manifold points, and GetWorldManifold then fills in nothing, so the
    // midpoint between the centres of mass is used: centres (0, 0) and (2, 4) give (1, 2).
    b2Vec2 p = contact->GetManifold()->pointCount > 0
                   ? wm.points[0]
                   : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    pc.point = FromB2(p);
    // Both velocities are read here because resolving the contact will change them; the difference
    // is formed at delivery, once for each side.
    pc.velocityA = FromB2(ba->GetLinearVelocityFromWorldPoint(p));
    pc.velocityB = FromB2(bb->GetLinearVelocityFromWorldPoint(p));
    pending.push_back(std::move(pc));
  }
};

// Box2D destroys the joints and fixtures of a body it destroys; their owners
// must drop their pointers.
class PhysicsWorld::DestructionWatcher final : public b2DestructionListener {
 public:
  void SayGoodbye(b2Joint* joint) override {
    if (auto* owner = reinterpret_cast<JointOwner*>(joint->GetUserData().pointer)) {
      owner->JointLost(joint);
    }
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer)) c->FixtureLost();
  }
};

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : world_(std::make_unique<b2World>(ToB2(gravity))),
      recorder_(std::make_unique<ContactRecorder>()),
      watcher_(std::make_unique<DestructionWatcher>()) {
  world_->SetContactListener(recorder_.get());
  world_->SetDestructionListener(watcher_.get());
  // The ground body carries no user data and is not in bodies_, so no transform is synced with it.
  b2BodyDef def;
  def.type = b2_staticBody;
  ground_ = world_->CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
  DetachAll();
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
  return engine.GetSystem<PhysicsWorld>();
}

Vec2 PhysicsWorld::gravity() const {
  return FromB2(world_->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  world_->SetGravity(ToB2(gravity));
}

bool PhysicsWorld::locked() const {
  return world_->IsLocked();
}

int PhysicsWorld::bodyCount() const {
  return world_->GetBodyCount();
}

void PhysicsWorld::Add(Rigidbody2D* body) {
  bodies_.push_back(body);
}
void PhysicsWorld::Remove(Rigidbody2D* body) {
  std::erase(bodies_, body);
}
void PhysicsWorld::Add(Collider2D* collider) {
  colliders_.push_back(collider);
}
void PhysicsWorld::Remove(Collider2D* collider) {
  std::erase(colliders_, collider);
}
void PhysicsWorld::Add(HingeJoint2D* joint) {
  joints_.push_back(joint);
}
void PhysicsWorld::Remove(HingeJoint2D* joint) {
  std::erase(joints_, joint);
}
void PhysicsWorld::Add(Rope* rope) {
  ropes_.push_back(rope);
}
void PhysicsWorld::Remove(Rope* rope) {
  std::erase(ropes_, rope);
}

// Box2D can't remove a body in the middle of its step, so a locked world queues it; FixedStep
// empties the queue right after the step and again before the next one.
void PhysicsWorld::DestroyBodyWhenSafe(b2Body* body) {
  if (!body) return;
  if (world_->IsLocked()) {
    deferredDestroys_.push_back(body);
  } else {
    world_->DestroyBody(body);
  }
}

void PhysicsWorld::FlushDeferredDestroys() {
  if (deferredDestroys_.empty()) return;
  std::vector<b2Body*> doomed;
  doomed.swap(deferredDestroys_);
  for (b2Body* b : doomed) world_->DestroyBody(b);
}

// The order matters: bodies and joints must exist and moves must reach them before Step, and hooks
// run last, when the world is unlocked and the transforms already show the new poses.
void PhysicsWorld::FixedStep(Engine& /*engine*/, float dt) {
  FlushDeferredDestroys();
  BuildPending();
  PushTransforms(dt);
  recorder_->pending.clear();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  FlushDeferredDestroys();
  PullTransforms();
  DeliverContacts();
}

// Bodies come before joints, since HingeJoint2D::Build gives up while a body has yet to be made;
// such a joint stays due and is tried again at the next step.
void PhysicsWorld::BuildPending() {
  // Index loops: building may register more components (never fewer).
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i];
    if (!rb->body_) rb->CreateBody();
  }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    if (c->dirty()) c->Rebuild();
  }
  for (size_t i = 0; i < joints_.size(); ++i) {
    if (joints_[i]->due()) joints_[i]->Build();
  }
  for (size_t i = 0; i < ropes_.size(); ++i) ropes_[i]->BuildIfDue();
}

void PhysicsWorld::PushTransforms(float dt) {
  for (Rigidbody2D* rb : bodies_) rb->PushTransform(dt);
  for (Collider2D* c : colliders_) {
    if (c->ownBody_) c->FollowTransform();
  }
  for (Rope* r : ropes_) r->ApplyScale();
}

void PhysicsWorld::PullTransforms() {
  for (Rigidbody2D* rb : bodies_) rb->PullTransform();
  for (Rope* r : ropes_) r->UpdatePoints();
}

void PhysicsWorld::DeliverContacts() {
  // The recorder gets the spare buffer while this walks the step's contacts,
  // which then become the spare: both keep their capacity, so steps with
  // contacts allocate nothing once warm.
  std::vector<PendingContact> contacts;
  contacts.swap(spareContacts_);
  contacts.swap(recorder_->pending);
  contactsDelivered_ = static_cast<int>(contacts.size());

  // Tells the behaviours of `own`'s object (and of its body's object, when the
  // body sits on a parent) about the contact with `other`.
  auto deliver = [](Collider2D* own, Collider2D* other, const PendingContact& pc, bool ownIsA) {
    // The collider's own object is told first. The body's object is added only when it is a
    // different one, so no object is told twice for the same side.
    GameObject* targets[2] = {&own->gameObject(), nullptr};
    if (Rigidbody2D* rb = own->attachedRigidbody(); rb && &rb->gameObject() != targets[0]) {
      targets[1] = &rb->gameObject();
    }
    Collision2D collision;
    if (!pc.sensor) {
      collision.collider = other;
      collision.rigidbody = other->attachedRigidbody();
      collision.gameObject = &other->gameObject();
      collision.ownCollider = own;
      collision.contactPoint = pc.point;
      // Other minus own: with A at rest and B moving at (0, -5), A is given (0, -5) and B is given
      // (0, 5).
      collision.relativeVelocity =
          ownIsA ? pc.velocityB - pc.velocityA : pc.velocityA - pc.velocityB;
    }
    for (GameObject* target : targets) {
      if (!target || target->destroyPending() || !target->activeInHierarchy()) continue;
      // A hook may add behaviours to the object: those hear of the next contact.
      size_t n = target->behaviours().size();
      for (size_t i = 0; i < n; ++i) {
        // Looked up by index each time, since a hook that adds a behaviour may move the list's
        // storage.
        Behaviour* b = target->behaviours()[i].get();
        if (!b->isActiveAndEnabled()) continue;
        if (pc.sensor) {
          b->OnTriggerEnter2D(*other);
        } else {
          b->OnCollisionEnter2D(collision);
        }
        // A hook may have destroyed or disabled the object, and its remaining behaviours then hear
        // nothing.
        if (target->destroyPending() || !target->activeInHierarchy()) break;
      }
    }
  };

  for (const PendingContact& pc : contacts) {
    Collider2D* a = pc.a.get();
    Collider2D* b = pc.b.get();
    // A reference is null once its collider is gone; the contact is then dropped for both sides.
    if (!a || !b) continue;
    deliver(a, b, pc, true);
    // The first side's hooks may have destroyed or disabled the second.
    if (pc.a.get() && pc.b.get()) deliver(b, a, pc, false);
  }
  contacts.clear();
  spareContacts_.swap(contacts);
}

void PhysicsWorld::OnSceneUnloading(Engine& /*engine*/, Scene& /*scene*/) {
  // The scene's components remove their bodies as they are destroyed; contacts
  // still queued belong to the old scene.
  recorder_->pending.clear();
}

// Cuts the components loose from a world that is going away, in the reverse of the order they are
// built in. The loops walk copies, so a Forget that changed a list could not upset them.
void PhysicsWorld::DetachAll() {
  recorder_->pending.clear();
  for (Rope* r : std::vector<Rope*>(ropes_)) r->Forget();
  for (HingeJoint2D* j : std::vector<HingeJoint2D*>(joints_)) j->Forget();
  for (Collider2D* c : std::vector<Collider2D*>(colliders_)) c->Forget();
  for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(bodies_)) rb->Forget();
  ropes_.clear();
  joints_.clear();
  colliders_.clear();
  bodies_.clear();
  // Members are destroyed in reverse order of declaration, so the watcher goes before the world,
  // which must not keep pointing at it.
  world_->SetDestructionListener(nullptr);
}

}  // namespace engine
