// Hinges and the rope.
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/rope.h"
#include "physics_fixture.h"

using engine::RigidbodyType2D;
using engine::Vec2;

TEST_F(PhysicsTest, HingeToWorldPointHoldsTheBodyAtItsDistance) {
  auto* bob = Ball("bob", {2, 0}, RigidbodyType2D::kDynamic, 0.2f);
  auto* hinge = bob->gameObject().AddComponent<engine::HingeJoint2D>();
  // The anchor is in the body's local space: (2, 0) + (-2, 0) gives (0, 0). With no connected body
  // set, the hinge holds on to that fixed world point.
  hinge->SetAnchor({-2, 0});  // the pivot is at the world origin
  Steps(100);
  EXPECT_NE(hinge->joint(), nullptr);
  EXPECT_NEAR(engine::Distance(bob->position(), {0, 0}), 2.0f, 0.02f);
  EXPECT_LT(bob->position().y, -0.5f) << "it swings down";
}

TEST_F(PhysicsTest, HingeBreaksWhenTheConnectedBodyGoesAndCanBeJoinedAgain) {
  auto* anchor = Ball("anchor", {0, 0}, RigidbodyType2D::kStatic, 0.1f);
  auto* link = Ball("link", {0, -1}, RigidbodyType2D::kDynamic, 0.1f);
  auto* hinge = link->gameObject().AddComponent<engine::HingeJoint2D>();
  // From the link at (0, -1) this puts the pivot on the anchor's centre. The link already hangs
  // straight below it, so gravity should leave it at y = -1.
  hinge->SetAnchor({0, 1});
  hinge->SetConnectedBody(anchor);
  Steps(20);
  ASSERT_NE(hinge->joint(), nullptr);
  EXPECT_NEAR(link->position().y, -1.0f, 0.02f);

  scene().Destroy(&anchor->gameObject());
  Steps(20);
  EXPECT_EQ(hinge->joint(), nullptr);
  EXPECT_LT(link->position().y, -1.1f) << "falls once the joint is gone";

  // The new body is placed one unit above wherever the link has fallen to, so the unchanged anchor
  // again meets its centre and the new joint starts without a jerk.
  auto* other = Ball("other", link->position() + Vec2{0, 1}, RigidbodyType2D::kStatic, 0.1f);
  hinge->SetConnectedBody(other);
  Steps(2);
  EXPECT_NE(hinge->joint(), nullptr);
}

class RopeTest : public PhysicsTest {
 protected:
  /// The longest the rope got over `steps` steps.
  float LongestOver(int steps) {
    float longest = 0;
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      // The distance is sampled after each step because the rope may overshoot and spring back
      // before the last one.
      longest = std::max(longest, engine::Distance(base->position(), icon->position()));
    }
    return longest;
  }
  void SetUp() override {
    base = Ball("base", {0, -6}, RigidbodyType2D::kStatic, 0.05f);
    // The ends start 1.6 apart while the rope measures 7 * 0.3 = 2.1, so it begins slack. The icon
    // has no gravity, which leaves the tests in charge of its motion.
    icon = Ball("icon", {0, -4.4f}, RigidbodyType2D::kDynamic, 0.05f, 0.0f);
    rope = scene().CreateObject("rope")->AddComponent<engine::Rope>();
    rope->segmentCount = 6;
    rope->linkLength = 0.3f;
    rope->SetEnds(base, {0, 0}, icon, {0, 0});
  }
  engine::Rigidbody2D* base = nullptr;
  engine::Rigidbody2D* icon = nullptr;
  engine::Rope* rope = nullptr;
};

TEST_F(RopeTest, PointsRunFromEndToEndAndTheRopeNeverExceedsItsLength) {
  icon->SetVelocity({0, 20});  // yank the free end away
  float longest = LongestOver(100);
  ASSERT_TRUE(rope->built());
  // Six inner segments plus the two ends make 8 points, and therefore 7 links between them.
  ASSERT_EQ(rope->points().size(), 8u);
  EXPECT_NEAR(engine::Distance(rope->points().front(), base->position()), 0, 1e-4);
  EXPECT_NEAR(engine::Distance(rope->points().back(), icon->position()), 0, 1e-4);
  EXPECT_FLOAT_EQ(rope->maxLength(), 7 * 0.3f);
  EXPECT_LE(longest, rope->maxLength() + 0.05f);
  EXPECT_GT(longest, rope->maxLength() - 0.1f) << "the yank pulled it taut";
}

TEST_F(RopeTest, StretchingScaleMultipliesRestLengthAndZeroPullsTheEndsTogether) {
  icon->SetVelocity({0, 20});
  rope->distanceConstraints.stretchingScale = 2.0f;
  float longer = LongestOver(100);
  // The lower bound of 2.2 lies beyond the unscaled length of 2.1, so it proves the scale took
  // effect; the upper bound is the doubled length, 4.2, plus tolerance.
  EXPECT_GT(longer, 7 * 0.3f + 0.1f);
  EXPECT_LE(longer, 2 * 7 * 0.3f + 0.05f);

  // The scale is changed on a rope that is already built, so it has to be picked up without
  // rebuilding.
  rope->distanceConstraints.stretchingScale = 0;
  Steps(150);
  EXPECT_LT(engine::Distance(base->position(), icon->position()), 0.2f);
}

TEST_F(RopeTest, RopeGoesWithAnEndAndReturnsWithIt) {
  // The rope has to be built before the bodies are counted, or its segments would be missing from
  // the baseline.
  Steps(2);
  ASSERT_TRUE(rope->built());
  int bodies = physics.bodyCount();
  scene().Destroy(&icon->gameObject());
  Steps(2);
  EXPECT_FALSE(rope->built());
  EXPECT_TRUE(rope->points().empty());
  // One body belonged to the destroyed icon and six to the rope's segments; the base stays.
  EXPECT_EQ(physics.bodyCount(), bodies - 1 - 6);
  auto* again = Ball("icon2", {0, -4.4f}, RigidbodyType2D::kDynamic, 0.4f, 0.0f);
  rope->SetEnds(base, {0, 0}, again, {0, 0});
  Steps(2);
  EXPECT_TRUE(rope->built());
}
