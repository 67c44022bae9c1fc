// Bodies stepped by the engine's frame loop: forces, drag, mass, type
// switches, the transform link and kinematic moves.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/polygon_collider_2d.h"
#include "physics_fixture.h"

using engine::RigidbodyType2D;
using engine::Vec2;

// Expected values are derived from the engine's own step length, so they follow it if it changes.
constexpr float kDt = engine::Time::kFixedDeltaTime;

TEST_F(PhysicsTest, ForceAddedOnceChangesVelocityByForceTimesStepOverMass) {
  // Mass is explicit: a 0.5-radius disc would weigh 0.785 kg from density.
  struct Case {
    float mass;
    float expectedDv;
  } cases[] = {{1.0f, 20.0f}, {2.0f, 10.0f}, {0.5f, 40.0f}};
  // The expected change is force * step / mass: with a 0.02 s step, 1000 * 0.02 / 2 = 10 for the 2
  // kg ball.
  for (const Case& c : cases) {
    auto* rb = Ball("ball", {0, 0}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
    rb->SetMass(c.mass);
    rb->AddForce({1000, 0});
    // Had the force stayed on for all three steps, the 1 kg ball would reach 60 instead of 20.
    Steps(3);  // the force acts for one step only
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-3) << "mass " << c.mass;
    scene().Destroy(&rb->gameObject());
    Steps(1);
  }
}

TEST_F(PhysicsTest, GravityScaleAndDragFollowBox2DFormula) {
  struct Case {
    float gravityScale;
    float drag;
    Vec2 v0;
  } cases[] = {
      {1.0f, 0.0f, {0, 0}}, {0.6f, 0.0f, {0, 0}}, {0.0f, 5.0f, {10, 0}}, {0.0f, 0.0f, {3, 0}}};
  for (const Case& c : cases) {
    auto* rb = Ball("ball", {0, 0}, RigidbodyType2D::kDynamic, 0.5f, c.gravityScale);
    rb->SetLinearDrag(c.drag);
    rb->SetVelocity(c.v0);
    Steps(1);
    // Box2D adds gravity first and then divides by 1 + step * drag, so both axes share this
    // factor. With drag 5 it is 1 / 1.1, and a start speed of 10 falls to about 9.09.
    float damp = 1.0f / (1.0f + kDt * c.drag);
    EXPECT_NEAR(rb->velocity().x, c.v0.x * damp, 1e-4);
    EXPECT_NEAR(rb->velocity().y, -9.81f * c.gravityScale * kDt * damp, 1e-4);
    scene().Destroy(&rb->gameObject());
    Steps(1);
  }
}

TEST_F(PhysicsTest, DefaultDragsAndMass) {
  auto* rb = Ball("ball", {0, 0}, RigidbodyType2D::kDynamic);
  EXPECT_FLOAT_EQ(rb->linearDrag(), 0.0f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.05f);
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  Steps(1);
  // The Box2D body must carry the component's default mass, not the one its shape's density would
  // give.
  EXPECT_NEAR(rb->body()->GetMass(), 1.0f, 1e-6);
}

// Box2D recomputes mass from the fixtures when a body's type changes, so an explicit mass is lost
// unless it is set again.
TEST_F(PhysicsTest, MassIsAppliedAgainAfterEveryTypeSwitch) {
  auto* rb = Ball("ball", {0, 0}, RigidbodyType2D::kKinematic, 0.5f, 0.0f);
  rb->SetMass(3.0f);
  Steps(1);
  rb->SetBodyType(RigidbodyType2D::kDynamic);
  rb->AddForce({300, 0});
  Steps(1);
  // 300 * 0.02 / 3 = 2; any other result means the 3 kg did not survive the switch to dynamic.
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3);
  rb->SetBodyType(RigidbodyType2D::kKinematic);
  rb->SetBodyType(RigidbodyType2D::kDynamic);
  // No step is taken in between, so the mass has to be right as soon as the type has been set.
  EXPECT_NEAR(rb->body()->GetMass(), 3.0f, 1e-5);
}

TEST_F(PhysicsTest, TransformWritesTeleportAndStepsWriteBack) {
  auto* rb = Ball("ball", {0, 0}, RigidbodyType2D::kDynamic);
  Steps(1);
  rb->transform().SetPosition({4, 5});
  // Clears the speed gained in the first step. The next one then drops the ball by just 9.81 *
  // 0.02 * 0.02, about 0.004, which fits the narrow window below 5 checked further down.
  rb->SetVelocity({0, 0});
  Steps(1);
  // Teleported, then fell one step.
  EXPECT_NEAR(rb->position().x, 4.0f, 1e-4);
  EXPECT_NEAR(rb->transform().position().y, rb->position().y, 1e-5);
  EXPECT_LT(rb->position().y, 5.0f);
  EXPECT_GT(rb->position().y, 4.99f);

  // Re-parenting under a moved parent keeps the world position.
  engine::GameObject* parent = scene().CreateObject("parent");
  parent->transform().SetPosition({-3, 2});
  Vec2 before = rb->transform().position();
  // The second argument asks for the world position to be kept, so the local position must absorb
  // the parent's offset.
  rb->gameObject().SetParent(parent, true);
  Steps(1);
  EXPECT_NEAR(rb->position().x, before.x, 1e-4);
  // Moving the parent carries the body along.
  parent->transform().SetPosition({-2, 2});
  Steps(1);
  // The parent moved from x = -3 to -2, so the body must shift by exactly 1 although its own
  // transform was not written.
  EXPECT_NEAR(rb->position().x, before.x + 1.0f, 1e-4);
}

TEST_F(PhysicsTest, KinematicMovePushesDynamicBodyAndLeavesNoVelocity) {
  engine::GameObject* pusher = scene().CreateObject("pusher");
  auto* krb = pusher->AddComponent<engine::Rigidbody2D>();
  krb->SetBodyType(RigidbodyType2D::kKinematic);
  pusher->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
  // The pusher's right face starts at 0.5 and the ball's left edge at 0.7, so they meet after
  // about two moves. The face ends at 1.5, which puts the ball's centre near 2.
  auto* ball = Ball("ball", {1.2f, 0}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  auto* log = ball->gameObject().AddComponent<ContactLog>();

  for (int i = 1; i <= 10; ++i) {
    krb->MovePosition({0.1f * static_cast<float>(i), 0});
    Steps(1);
    EXPECT_NEAR(krb->position().x, 0.1f * static_cast<float>(i), 1e-4);
    // The move works by a temporary velocity. If that stayed on, the pusher would drift on after
    // the last call.
    EXPECT_EQ(krb->velocity().x, 0.0f) << "the move's velocity lasts one step";
  }
  EXPECT_GT(ball->position().x, 1.5f);
  ASSERT_FALSE(log->collisions.empty());
  EXPECT_EQ(log->collisions.front(), "pusher");
}

TEST_F(PhysicsTest, MoveRotationTurnsTheShortWay) {
  engine::GameObject* o = scene().CreateObject("turner");
  o->transform().SetRotation(350);
  auto* rb = o->AddComponent<engine::Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::kKinematic);
  rb->MoveRotation(10);
  Steps(1);
  // The angle is not wrapped to 0..360, so code comparing rotations must allow for values such as
  // 370.
  EXPECT_NEAR(rb->rotation(), 370.0f, 1e-3);  // +20 degrees, not -340
  EXPECT_EQ(rb->angularVelocity(), 0.0f);
}

// The shield is a dynamic, weightless body with the default drags, moved by
// drags that can cover several units between two steps.
TEST_F(PhysicsTest, MovesOfADampedDynamicBodyLandOnTargetEvenWhenLong) {
  auto* rb = Ball("shield", {0, 0}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  rb->SetLinearDrag(0.5f);
  struct Case {
    engine::Vec2 target;
    // Box2D by default limits a body to 2 units of travel a step, so long moves need several. The
    // cases run on from one another: the last goes from (4.9, 0.5) to (-4.9, 9.1), about 13.04
    // units, which takes 7 steps at best.
    int stepsAllowed;
  } cases[] = {{{1, 0.5f}, 1}, {{4.9f, 0.5f}, 3}, {{-4.9f, 9.1f}, 7}};
  for (const Case& c : cases) {
    rb->MovePosition(c.target);
    Steps(c.stepsAllowed);
    EXPECT_NEAR(rb->position().x, c.target.x, 1e-3) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(rb->position().y, c.target.y, 1e-3) << c.target.x << "," << c.target.y;
    // Linear drag would make an uncorrected move fall short, and leftover speed would carry the
    // weightless body past its target.
    EXPECT_NEAR(rb->velocity().Length(), 0.0f, 1e-4) << "the move leaves no velocity behind";
  }
  rb->MoveRotation(40);
  Steps(1);
  EXPECT_NEAR(rb->rotation(), 40.0f, 1e-3) << "the angular drag is allowed for";
}

TEST_F(PhysicsTest, NothingStepsWhileTimeScaleIsZero) {
  auto* rb = Ball("ball", {0, 3}, RigidbodyType2D::kDynamic);
  engine.time.timeScale = 0;
  // Frames are run directly because Steps waits for fixed steps to happen, and none are expected
  // while the scale is 0.
  engine::RunHeadlessFrames(engine, 30);
  EXPECT_EQ(rb->position().y, 3.0f);
  EXPECT_EQ(rb->velocity().y, 0.0f);
  engine.time.timeScale = 1;
  Steps(1);
  EXPECT_LT(rb->position().y, 3.0f);
}

TEST_F(PhysicsTest, UnusableShapesBuildNoFixtureInsteadOfAborting) {
  engine::GameObject* o = scene().CreateObject("bad");
  o->AddComponent<engine::Rigidbody2D>();
  auto* box = o->AddComponent<engine::BoxCollider2D>();
  // A box of zero width has no area, and neither do the three points on one line below. Box2D
  // asserts on such polygons, so they must be turned away before reaching it.
  box->SetSize({0, 1});
  engine::GameObject* p = scene().CreateObject("flat");
  p->AddComponent<engine::Rigidbody2D>();
  auto* poly = p->AddComponent<engine::PolygonCollider2D>();
  poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  Steps(2);
  EXPECT_EQ(box->fixture(), nullptr);
  EXPECT_EQ(poly->fixture(), nullptr);
  box->SetSize({1, 1});
  // A usable size is enough to get the fixture built at the next step; the component need not be
  // added again.
  Steps(1);
  EXPECT_NE(box->fixture(), nullptr);
}

TEST_F(PhysicsTest, WorldGoingFirstLeavesComponentsHarmless) {
  // The fixture's own world outlives the scene, so a separate one takes its place here that can be
  // destroyed first.
  auto world = std::make_unique<engine::PhysicsWorld>();
  engine.RemoveSystem(&physics);
  engine.AddSystem(world.get());
  auto* rb = Ball("ball", {0, 0}, RigidbodyType2D::kDynamic);
  Steps(2);
  // The engine must let go of the system before it is freed, or the next frame would call into a
  // destroyed world.
  engine.RemoveSystem(world.get());
  world.reset();
  // The component still exists but its world is gone, so these calls and the destruction below
  // must not touch a Box2D body.
  rb->SetVelocity({1, 0});
  rb->AddForce({1, 0});
  scene().Destroy(&rb->gameObject());
  engine::RunHeadlessFrames(engine, 1);
  // There is no value to compare; getting this far without a crash is the result.
  SUCCEED();
}
