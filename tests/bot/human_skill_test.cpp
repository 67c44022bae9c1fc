// The human skill of the autoplay bot: a thumb that travels no faster than
// its setting, eyes that notice a change only after the reaction time, and
// play that repeats for a seed, in the real Main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/bot/human_skill.h"
#include "bot/real_scene_fixture.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "player/protection.h"
#include "player/protection_controller.h"
#include "screens/pause_controller.h"

namespace {

using bot_test::RealGame;
using State = MainController::GameState;

constexpr float kScreenHeight = 19.2f;

bool Playing() {
  return MainController::gameState == State::PLAYING;
}

app::BotOptions Human(app::HumanSkillOptions skill = {}) {
  app::BotOptions options;
  options.skill = app::BotSkill::kPrescient;
  options.human = skill;
  return options;
}

TEST(HumanSkill, FingerTravelsAtMostItsSpeed) {
  app::HumanSkillOptions o;
  o.fingerScreensPerSecond = 1.5f;
  const app::HumanSkill skill(o);
  // Speed times screen height times time: 1.5 * 19.2 * 0.1 = 2.88 units. A target 10 units away is
  // thus cut short at 2.88, or at 5.76 after 0.2 s, while one 0.5 units away is reached without
  // overshoot.
  const float perTenth = 1.5f * kScreenHeight * 0.1f;
  struct Case {
    engine::Vec2 from, to;
    float dt;
    engine::Vec2 expected;
  } cases[] = {
      {{0, 0}, {10, 0}, 0.1f, {perTenth, 0}},  // far: a tenth of a second's travel
      {{0, 0}, {0, -10}, 0.2f, {0, -2 * perTenth}},
      {{1, 1}, {1.5f, 1}, 0.1f, {1.5f, 1}},  // near: arrives
      {{1, 1}, {5, 5}, 0.0f, {1, 1}},        // no time, no travel
  };
  for (const Case& c : cases) {
    const engine::Vec2 got = skill.FingerStep(c.from, c.to, c.dt, kScreenHeight);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
  }
}

TEST(HumanSkill, AimWobblesWithinItsSpreadAndHoldsAWhile) {
  app::HumanSkillOptions o;
  o.aimNoise = 0.1f;
  app::HumanSkill skill(o);
  skill.Seed(3);
  const engine::Vec2 first = skill.Aim({2, 2}, 0.0);
  EXPECT_EQ(skill.Aim({2, 2}, 0.1), first) << "the wobble holds for a moment";
  float farthest = 0;
  bool moved = false;
  // Times run from 0.3 s to 60 s. One changed aim is enough for moved; farthest is measured from
  // the true target, not from the first aim.
  for (int i = 1; i <= 200; ++i) {
    const engine::Vec2 a = skill.Aim({2, 2}, i * 0.3);
    farthest = std::max(farthest, Distance(a, {2, 2}));
    moved = moved || a != first;
  }
  EXPECT_TRUE(moved);
  EXPECT_LT(farthest, 0.6f) << "six spreads would be more than a hand shakes";
}

TEST(HumanSkill, RegripsOnlyAfterItsPause) {
  app::HumanSkillOptions o;
  o.regripSeconds = 0.15f;
  app::HumanSkill skill(o);
  skill.Lifted(2.0);
  // Lifted at 2.0 with a pause of 0.15 s, the finger may press from about 2.15. Both probes stay
  // clear of that edge, so rounding can't decide the result.
  EXPECT_FALSE(skill.ReadyToPress(2.1));
  EXPECT_TRUE(skill.ReadyToPress(2.16));
}

TEST(HumanSkill, MovesTheFingerNoFasterThanAThumb) {
  app::HumanSkillOptions o;
  o.fingerScreensPerSecond = 1.0f;
  RealGame game(4, "human-thumb", Human(o));
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(game.RunUntil(Playing, 10 * 60));
  engine::InputSystem& input = game.input();
  // The pointer is in screen coordinates, while the limit below is in world units.
  auto finger = [&] { return input.viewport().ScreenToWorld(input.pointerPosition()); };
  bool wasDown = false;
  engine::Vec2 last;
  float fastest = 0;
  for (int i = 0; i < 20 * 60 && Playing(); ++i) {
    game.Frames(1);
    // Measured only while the finger is down in two frames running: a new press may land
    // elsewhere, and that jump is not travel. The test also keeps last from being used before it
    // is set.
    if (wasDown && input.pointerDown()) fastest = std::max(fastest, Distance(finger(), last));
    wasDown = input.pointerDown();
    last = finger();
  }
  EXPECT_GT(game.bot().dragsBegun(), 0);
  EXPECT_GT(fastest, 0.1f) << "the finger moved";
  // One screen height a second is 19.2 / 60 = 0.32 units a frame, with 0.001 for rounding.
  EXPECT_LE(fastest, 1.0f * kScreenHeight / 60.0f + 1e-3f);
}

TEST(HumanSkill, NoticesAJumpOnlyAfterItsReactionTime) {
  app::HumanSkillOptions o;
  o.reactionSeconds = 0.22f;
  // No spread, so the delay stays at 0.22 s and the frame counts below fall clearly on either side
  // of it.
  o.reactionSpreadSeconds = 0;
  RealGame game(6, "human-reaction", Human(o));
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(game.RunUntil(Playing, 10 * 60));
  const app::HumanSkill* skill = game.bot().human();
  ASSERT_NE(skill, nullptr);
  // Wait for a piece the player has been watching.
  auto watched = [&]() -> const app::SeenObstacle* {
    for (const app::SeenObstacle& o : skill->Perceived().obstacles) {
      if (o.position.y > 1 && o.position.y < 8) return &o;
    }
    return nullptr;
  };
  ASSERT_TRUE(game.RunUntil([&] { return watched() != nullptr; }, 20 * 60));
  const uint64_t key = watched()->key;
  engine::Transform* piece = nullptr;
  for (engine::Transform* t : game.refs().spawnRegion->children()) {
    const engine::ObjectId id = t->gameObject().id();
    // Rebuilds the bot's key from the object id: index 5 and generation 2 give 0x0000000500000002.
    // The index is widened first because a 32-bit value can't be shifted by 32.
    if (((uint64_t{id.index} << 32) | id.generation) == key) piece = t;
  }
  ASSERT_NE(piece, nullptr);

  // The piece jumps three units sideways.
  const engine::Vec2 was = piece->position();
  // The jump goes towards x = 0 rather than further out: x = 2 becomes -1, x = -2 becomes 1.
  piece->SetPosition({was.x > 0 ? was.x - 3 : was.x + 3, was.y});
  auto seenAt = [&]() -> engine::Vec2 {
    for (const app::SeenObstacle& o : skill->Perceived().obstacles) {
      if (o.key == key) return o.position;
    }
    // A piece no longer perceived is reported far away, which fails either comparison below
    // instead of passing unnoticed.
    return {100, 100};
  };
  game.Frames(6);  // 0.1 s: still where it was going
  // 0.5 leaves room for sideways drift, yet is well short of the 3-unit jump, so the old and new
  // places can't be confused.
  EXPECT_LT(std::fabs(seenAt().x - was.x), 0.5f);
  game.Frames(21);  // 0.45 s: seen where it is
  EXPECT_LT(std::fabs(seenAt().x - piece->position().x), 0.5f);
}

TEST(HumanSkill, SameSeedPlaysTheSameGame) {
  auto trace = [](const char* folder) {
    RealGame game(12, folder, Human());
    std::vector<float> samples;
    if (!game.ok()) return samples;
    for (int i = 0; i < 25 * 60; ++i) {
      game.Frames(1);
      if (i % 20 == 0) {
        const engine::Vec2 p = game.refs().protection->transform().position();
        samples.push_back(p.x);
        samples.push_back(p.y);
      }
    }
    samples.push_back(static_cast<float>(MainController::gameState));
    return samples;
  };
  const std::vector<float> a = trace("human-same-a");
  // Checked before comparing, since two failed games would give equal, empty lists.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, trace("human-same-b"));
}

}  // namespace

namespace {

// The thumb of a profile: its speed changes no faster than its acceleration
// limit (no instant start, stop or reversal), it never exceeds its top speed,
// it arrives, and after a long move it settles slowly for its settle time.
TEST(HumanSkill, TheFingerSpeedsUpSlowsDownAndSettles) {
  app::HumanSkillOptions o;
  o.fingerScreensPerSecond = 1.5f;
  o.fingerScreensPerSecondSquared = 16.0f;
  o.settleSeconds = 0.1f;
  app::HumanSkill skill(o);
  const float dt = 1.0f / 60.0f;
  const float top = 1.5f * kScreenHeight, accel = 16.0f * kScreenHeight;
  engine::Vec2 at{0, 0}, velocity{0, 0};
  double now = 0;
  // Out to (6, 0), then straight back to (-2, 0): a reversal.
  const engine::Vec2 targets[] = {{6, 0}, {-2, 0}};
  for (const engine::Vec2 to : targets) {
    int frames = 0;
    while (Distance(at, to) > 1e-4f && frames < 600) {
      const engine::Vec2 next = skill.FingerMove(at, to, dt, kScreenHeight, now);
      const engine::Vec2 v = (next - at) / dt;
      EXPECT_LE(v.Length(), top * 1.001f);
      // Speeding up and turning are limited; a stop on arrival is allowed.
      if (Distance(next, to) > 1e-4f) {
        EXPECT_LE(Distance(v, velocity), accel * dt * 1.01f) << "frame " << frames;
      }
      velocity = v;
      at = next;
      now += dt;
      ++frames;
    }
    ASSERT_LT(frames, 600) << "the finger never arrived";
    // An instant finger would take under half as long as this one.
    EXPECT_GT(frames, static_cast<int>(Distance(to, {0, 0}) / (top * dt)));
    velocity = {};
  }
  // Settling where it arrived: for the settle time it moves on slowly, at a
  // quarter of its top speed at most, then at full speed again.
  auto fastest = [&](double from, double to) {
    float most = 0;
    engine::Vec2 p = at;
    for (double t = from; t < to; t += dt) {
      const engine::Vec2 next = skill.FingerMove(p, {0, 8}, dt, kScreenHeight, t);
      most = std::max(most, Distance(next, p) / dt);
      p = next;
    }
    at = p;
    return most;
  };
  EXPECT_LE(fastest(now, now + o.settleSeconds - dt), 0.25f * top * 1.001f);
  EXPECT_GT(fastest(now + o.settleSeconds + dt, now + o.settleSeconds + 0.3), 0.5f * top);
}

// Each profile's thumb makes a short correction, 20 mm on a phone whose
// screen is 19.2 world units and about 111 mm high, in the time people take
// for it: 350 ms for a slow hand, 250 ms typically, 200 ms for a quick one.
TEST(HumanSkill, EachProfilesThumbMakesAShortCorrectionInAPersonsTime) {
  struct Case {
    const char* name;
    app::BotSkill skill;
    double seconds;
  };
  const Case cases[] = {{"weak", app::BotSkill::kWeak, 0.35},
                        {"typical", app::BotSkill::kTypical, 0.25},
                        {"expert", app::BotSkill::kExpert, 0.2}};
  const float dt = 1.0f / 240.0f;
  const engine::Vec2 to{20.0f / 5.8f, 0};
  for (const Case& c : cases) {
    app::HumanSkill skill(app::HumanSkillOptions::ForSkill(c.skill));
    engine::Vec2 at{0, 0};
    double now = 0;
    while (Distance(at, to) > 1e-4f && now < 2.0) {
      at = skill.FingerMove(at, to, dt, kScreenHeight, now);
      now += dt;
    }
    EXPECT_NEAR(now, c.seconds, 0.02) << c.name;
  }
}

// The profiles keep the order of the people they stand for, and their
// reaction times, drawn per decision, average what they were set to.
TEST(HumanSkill, ProfilesRankAndDrawTheirReactionTimes) {
  const app::HumanSkillOptions weak = app::HumanSkillOptions::ForSkill(app::BotSkill::kWeak);
  const app::HumanSkillOptions typical = app::HumanSkillOptions::ForSkill(app::BotSkill::kTypical);
  const app::HumanSkillOptions expert = app::HumanSkillOptions::ForSkill(app::BotSkill::kExpert);
  struct Ranked {
    float app::HumanSkillOptions::*field;
    bool higherIsBetter;
  } fields[] = {
      {&app::HumanSkillOptions::reactionSeconds, false},
      {&app::HumanSkillOptions::fingerScreensPerSecond, true},
      {&app::HumanSkillOptions::fingerScreensPerSecondSquared, true},
      {&app::HumanSkillOptions::aimNoise, false},
      {&app::HumanSkillOptions::speedErrorFraction, false},
      {&app::HumanSkillOptions::lookAheadSeconds, true},
  };
  for (const Ranked& f : fields) {
    if (f.higherIsBetter) {
      EXPECT_LT(weak.*f.field, typical.*f.field);
      EXPECT_LT(typical.*f.field, expert.*f.field);
    } else {
      EXPECT_GT(weak.*f.field, typical.*f.field);
      EXPECT_GT(typical.*f.field, expert.*f.field);
    }
  }
  EXPECT_LT(weak.attention, typical.attention);
  EXPECT_LT(typical.attention, expert.attention);
  for (const app::HumanSkillOptions& o : {weak, typical, expert}) EXPECT_TRUE(o.hudHides);

  // Each new decision draws a reaction time: their mean is the normal part's
  // plus the tail's, and they skew late (more above the mean's normal part).
  app::HumanSkill skill(typical);
  skill.Seed(17);
  double sum = 0;
  int late = 0;
  constexpr int kDecisions = 4000;
  for (int i = 1; i <= kDecisions; ++i) {
    skill.Decided(static_cast<uint64_t>(i), i * 0.01);
    sum += skill.reaction();
    late += skill.reaction() > typical.reactionSeconds + typical.reactionTailSeconds;
  }
  EXPECT_NEAR(sum / kDecisions, typical.reactionSeconds + typical.reactionTailSeconds, 0.01);
  EXPECT_LT(late, kDecisions / 2) << "the tail makes the median come before the mean";
}

// A person watches a few pieces at a time, in the real scene.
TEST(HumanSkill, WatchesAFewPiecesAtATime) {
  const app::HumanSkillOptions typical = app::HumanSkillOptions::ForSkill(app::BotSkill::kTypical);
  app::BotOptions options;
  options.skill = app::BotSkill::kTypical;
  RealGame game(8, "human-attention", options);
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(game.RunUntil(Playing, 10 * 60));
  const app::HumanSkill* skill = game.bot().human();
  ASSERT_NE(skill, nullptr);
  size_t most = 0;
  int busyFrames = 0;
  for (int i = 0; i < 30 * 60 && Playing(); ++i) {
    game.Frames(1);
    most = std::max(most, skill->Perceived().obstacles.size());
    int onScreen = 0;
    for (engine::Transform* t : game.refs().spawnRegion->children()) {
      const engine::Vec2 p = t->position();
      onScreen +=
          t->gameObject().CompareTag("Obstacle") && std::fabs(p.x) < 5.4f && std::fabs(p.y) < 9.6f;
    }
    busyFrames += onScreen > typical.attention;
  }
  EXPECT_GT(most, 0u);
  EXPECT_LE(most, static_cast<size_t>(typical.attention));
  EXPECT_GT(busyFrames, 0) << "there were more pieces in sight than it watched";
}

}  // namespace
