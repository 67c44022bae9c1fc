// The bot's threat prediction and where it sends the shield, on hand-made
// views of the world.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/bot/shield_policy.h"
#include "app/bot/world_view.h"

namespace {

app::WorldView View() {
  app::WorldView v;
  v.rocket = {0.0f, -4.4f};
  v.rocketRadius = 0.55f;
  v.shield = {0.0f, -1.8f};
  v.shieldRadius = 0.75f;
  v.shieldSolid = true;
  return v;
}

app::SeenObstacle Obstacle(engine::Vec2 at, engine::Vec2 velocity, engine::Vec2 gravity = {},
                           uint64_t key = 1) {
  app::SeenObstacle o;
  o.key = key;
  o.position = at;
  o.velocity = velocity;
  o.acceleration = gravity;
  o.radius = 0.5f;
  return o;
}

TEST(ShieldPolicy, PredictsWhenAnObstacleReachesTheRocket) {
  struct Case {
    const char* what;
    app::SeenObstacle o;
    float expected;  // seconds; negative: never within the horizon
  };
  // Danger distance with the narrow margin: 0.55 + 0.5 + 0.35 = 1.4.
  const std::vector<Case> cases = {
      {"riding straight down onto it", Obstacle({0, 1.0f}, {0, -2.4f}), (5.4f - 1.4f) / 2.4f},
      {"riding down well beside it", Obstacle({3.0f, 1.0f}, {0, -2.4f}), -1.0f},
      {"too high to arrive in time", Obstacle({0, 9.0f}, {0, -2.4f}), -1.0f},
      // sqrt(2 * 3.0 / 9.81)
      {"falling under gravity", Obstacle({0, 0.0f}, {0, 0}, {0, -9.81f}), 0.782f},
      {"already past and going down", Obstacle({0, -7.0f}, {0, -5.0f}), -1.0f},
      {"thrown sideways across it", Obstacle({-4.0f, -4.4f}, {8.0f, 0}), (4.0f - 1.4f) / 8.0f},
  };
  const app::WorldView v = View();
  for (const Case& c : cases) {
    const float t = app::ShieldPolicy::TimeToDanger(v, c.o);
    if (c.expected < 0) {
      EXPECT_LT(t, 0.0f) << c.what;
    } else {
      EXPECT_NEAR(t, c.expected, 0.04f) << c.what;
    }
  }
}

TEST(ShieldPolicy, LinesUpOnTheRocketSideThenSwatsOutward) {
  app::WorldView v = View();
  v.obstacles.push_back(Obstacle({0.8f, 2.0f}, {0, -2.4f}));
  app::ShieldPolicy policy;
  const engine::Vec2 box{4.65f, 8.85f};

  // First the shield heads for the inner side of the obstacle, at its height.
  engine::Vec2 target = policy.Decide(v, box);
  EXPECT_EQ(policy.threatKey(), 1u);
  EXPECT_GT(target.y, v.shield.y) << "on its way up";
  // Arrived beside it: the next target is past the obstacle, away from the
  // rocket's centre line.
  for (int i = 0; i < 30 && target.x < 0.8f; ++i) {
    v.shield = target;
    target = policy.Decide(v, box);
  }
  EXPECT_GT(target.x, v.shield.x) << "swatting to the right, away from the rocket";
  EXPECT_LE(engine::Distance(target, v.shield), 0.5f + 1e-4f) << "one frame's move at most";
}

TEST(ShieldPolicy, StaysClearOfTheRocketAndInsideTheBox) {
  app::WorldView v = View();
  // A weightless obstacle about to land on the rocket from straight above.
  v.obstacles.push_back(Obstacle({0.0f, -2.4f}, {0, -2.4f}));
  v.shield = {0.0f, -2.9f};
  app::ShieldPolicy policy;
  const engine::Vec2 box{4.65f, 8.85f};
  const engine::Vec2 target = policy.Decide(v, box);
  EXPECT_GE(engine::Distance(target, v.rocket), v.rocketRadius + v.shieldRadius + 0.3f - 1e-4f);
  EXPECT_GT(target.y, v.rocket.y) << "blocking from above";

  app::WorldView far = View();
  far.shield = {4.6f, 8.8f};
  far.rubies.push_back({9.0f, 3.0f});  // off the drag box: it clamps
  app::ShieldPolicy idle;
  const engine::Vec2 t2 = idle.Decide(far, box);
  EXPECT_LE(t2.x, box.x);
  EXPECT_LE(t2.y, box.y);
}

TEST(ShieldPolicy, TheThumbsTravelTimeRampsThenCruises) {
  app::ShieldPolicy policy;
  EXPECT_EQ(policy.TravelSeconds(3.0f), 0.0f) << "no thumb set: the shield is sent at once";
  // 10 units/s top speed, 50 units/s^2: the ramps up and down cover 2 units.
  policy.SetReach(10.0f, 50.0f);
  struct Case {
    float distance, seconds;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f},
      {0.5f, 2.0f * std::sqrt(0.5f / 50.0f)},  // too short to reach top speed
      {2.0f, 0.4f},                            // just reaches it
      {6.0f, 0.6f + 0.2f},                     // cruises 4 units at top speed
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(policy.TravelSeconds(c.distance), c.seconds, 1e-4f) << c.distance;
  }
  policy.SetReach(10.0f, 0.0f);
  EXPECT_NEAR(policy.TravelSeconds(6.0f), 0.6f, 1e-4f) << "no acceleration limit";
}

TEST(ShieldPolicy, APlayerWhoKnowsTheirThumbAimsWhereTheObstacleWillBe) {
  // An obstacle coming down high above and drifting right, the shield far
  // off to the left: the set-up point is the obstacle's rocket side, at its
  // height, and the thumb needs a good part of a second to get there.
  app::WorldView v = View();
  v.shield = {-4.0f, -1.0f};
  v.obstacles.push_back(Obstacle({-0.5f, 3.0f}, {0.5f, -2.4f}));
  const engine::Vec2 box{4.65f, 8.85f};

  app::ShieldPolicy now;
  const engine::Vec2 atOnce = now.Decide(v, box);
  app::ShieldPolicy planned;
  planned.SetReach(20.0f, 60.0f);
  const engine::Vec2 ahead = planned.Decide(v, box);
  ASSERT_EQ(planned.threatKey(), 1u);
  // Both head up and right, one frame's move at most; the planned move heads
  // for a point further along the obstacle's path: lower.
  const engine::Vec2 a = atOnce - v.shield;
  const engine::Vec2 b = ahead - v.shield;
  EXPECT_GT(a.x, 0.0f);
  EXPECT_GT(b.x, 0.0f);
  EXPECT_LE(b.Length(), 0.5f + 1e-4f);
  EXPECT_LT(b.y / b.x, a.y / a.x) << "aims lower: the obstacle will have come down";

  // Lined up beside the obstacle, nothing is left to lead: the same swat.
  app::WorldView close = View();
  close.obstacles.push_back(Obstacle({0.8f, 2.0f}, {0, -2.4f}));
  app::ShieldPolicy plain;
  app::ShieldPolicy thumb;
  thumb.SetReach(20.0f, 60.0f);
  engine::Vec2 p = plain.Decide(close, box), q = thumb.Decide(close, box);
  for (int i = 0; i < 40 && (p.x < 0.8f || q.x < 0.8f); ++i) {
    app::WorldView cp = close, cq = close;
    cp.shield = p;
    cq.shield = q;
    p = p.x < 0.8f ? plain.Decide(cp, box) : p;
    q = q.x < 0.8f ? thumb.Decide(cq, box) : q;
  }
  EXPECT_GT(q.x, 0.8f) << "the thumb-aware player swats too";
}

}  // namespace
