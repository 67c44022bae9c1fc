// The shield: its rise after a start, drags through the input system inside
// the box with re-anchoring at the edges, the tilt, the challenge start on the
// first drag, obstacles that stop it dead, and rubies.
#include <limits>
#include <string>
#include <vector>

#include "game/pref_keys.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using ShieldTest = PlayerWorld;

// The shield's parent sits at the origin, so this world position can be compared directly with the
// offsets the tests command.
engine::Vec2 ShieldAt(const Protection* p) {
  return p->transform().position();
}

/// A ruby the way the track's templates build them: a tagged trigger.
engine::Ref<engine::GameObject> MakeRuby(engine::Scene& scene, engine::Vec2 at) {
  engine::GameObject* ruby = scene.CreateObject("Ruby");
  ruby->SetTag("Ruby");
  ruby->transform().SetPosition(at);
  auto* trigger = ruby->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(0.3f);
  // As a trigger the ruby reports the overlap without pushing the shield or the rocket.
  trigger->SetIsTrigger(true);
  ruby->AddComponent<Ruby>();
  // The Ref tests false once the object is destroyed, so a test can ask about a collected ruby
  // without touching a dangling pointer.
  return engine::Ref<engine::GameObject>(ruby);
}

TEST_F(ShieldTest, DragBoxIsTheCanvasLessTheShieldRadius) {
  // With half extents of 5.4 and 9.6 the limits come to 4.9 and 9.1, the edges that the drag tests
  // below count on.
  EXPECT_FLOAT_EQ(controller->limitSize.x, 5.4f - kShieldRadius);
  EXPECT_FLOAT_EQ(controller->limitSize.y, 9.6f - kShieldRadius);
  EXPECT_EQ(ProtectionController::Instance, controller);
}

TEST_F(ShieldTest, RisesIntoPlaceAfterStartThenTurnsSolid) {
  // Switched off first, so that finding it active afterwards proves StartRocket turned it on.
  protection->player->SetActive(false);
  Play();
  protection->StartRocket();
  EXPECT_TRUE(protection->player->activeSelf());
  EXPECT_TRUE(fire->activeSelf());
  EXPECT_TRUE(protection->rb->isDynamic());
  EXPECT_EQ(Played(), std::vector<std::string>{"start"});

  int frames = 0;
  bool solidTooEarly = false;
  // The cap of 200 frames ends the loop if the rise never finishes; the expected count is 4.2 / 2
  // = 2.1 s, or 126 frames.
  while (protection->startRocket && frames < 200) {
    Frames(1);
    ++frames;
    // Frame 54 is 0.9 s and frame 62 about 1.03 s, so the two checks bracket the one-second mark
    // with a few frames to spare.
    if (frames == 54) {
      EXPECT_FALSE(rope->rendererEnabled) << "rope shown before 1 s";
    }
    if (frames == 62) {
      EXPECT_TRUE(rope->rendererEnabled) << "rope still hidden after 1 s";
    }
    // startRocket is read again after the frame, because the collider may rightly turn on in the
    // same frame that ends the rise.
    if (protection->startRocket && protection->collider->enabled()) solidTooEarly = true;
  }
  EXPECT_FALSE(solidTooEarly);
  // 4.2 units at 2 per second.
  EXPECT_NEAR(frames, 126, 2);
  EXPECT_GE(ShieldAt(protection).y, 0.0f);
  // One frame at 2 units per second climbs about 0.033, so the shield may pass zero by a frame's
  // climb but not by two.
  EXPECT_LT(ShieldAt(protection).y, 0.05f);
  EXPECT_TRUE(protection->collider->enabled());
  const float top = ShieldAt(protection).y;
  // Half a second more at the rising speed would add a whole unit, so a rise that failed to stop
  // could not pass the check.
  Frames(30);
  EXPECT_NEAR(ShieldAt(protection).y, top, 1e-4f) << "the rise ends at the top";
}

TEST_F(ShieldTest, DragMovesTheShieldByTheFingersWorldDistance) {
  Play();
  ShieldInPlace({0, 0});
  // The finger is nowhere near the shield: the drag is relative.
  const engine::Vec2 anchor = BeginDrag({1.0f, -3.0f});
  GlideTo({anchor.x + 3.0f, anchor.y});
  EXPECT_NEAR(ShieldAt(protection).x, 3.0f, 1e-3f);
  EXPECT_NEAR(ShieldAt(protection).y, 0.0f, 1e-3f);
  // Both targets are measured from the drag's anchor, not from the last finger position: anchor +
  // (2, 1.5) puts the shield at (2, 1.5) although it stood at (3, 0).
  GlideTo({anchor.x + 2.0f, anchor.y + 1.5f});
  EXPECT_NEAR(ShieldAt(protection).x, 2.0f, 1e-3f);
  EXPECT_NEAR(ShieldAt(protection).y, 1.5f, 1e-3f);
  Release({anchor.x + 2.0f, anchor.y + 1.5f});
  Steps(2);
  EXPECT_NEAR(ShieldAt(protection).x, 2.0f, 1e-3f) << "release leaves the shield where it is";
}

TEST_F(ShieldTest, FingerPastTheEdgeBuildsNoDeadZone) {
  struct Case {
    const char* what;
    engine::Vec2 direction;  // finger travel, in units along one axis
    float edge;              // the box limit on that axis
  };
  const Case cases[] = {
      {"right", {1, 0}, 4.9f},
      {"left", {-1, 0}, 4.9f},
      {"top", {0, 1}, 9.1f},
      {"bottom", {0, -1}, 9.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play();
    // Each case ends half a unit inside an edge, so the shield has to be put back at the origin
    // before the next one.
    ShieldInPlace({0, 0});
    const engine::Vec2 anchor = BeginDrag({0, 0});
    // Projects a point on the direction of travel, so all four cases compare with a positive edge:
    // a shield at (-4.9, 0) in the left case gives 4.9.
    auto along = [&](engine::Vec2 p) { return p.x * c.direction.x + p.y * c.direction.y; };
    auto finger = [&](float d) { return anchor + c.direction * d; };

    GlideTo(finger(3.0f));
    EXPECT_NEAR(along(ShieldAt(protection)), 3.0f, 1e-3f);
    GlideTo(finger(c.edge + 3.0f));
    EXPECT_NEAR(along(ShieldAt(protection)), c.edge, 1e-3f) << "held at the edge";
    // Half a unit back inward moves the shield half a unit, at once.
    MoveTo(finger(c.edge + 2.5f));
    // For the right edge the finger goes from 7.9 back to 7.4 and the shield from 4.9 to 4.4.
    // Without re-anchoring, the shield would stay at 4.9 until the finger itself came back inside
    // the box.
    Steps(2);
    EXPECT_NEAR(along(ShieldAt(protection)), c.edge - 0.5f, 1e-3f);
    // Ends this drag, so the next case's press begins a new one with its own anchor.
    Release(finger(c.edge + 2.5f));
    Frames(1);
  }
}

TEST_F(ShieldTest, OvershootWithinOneFrameReanchorsAtTheCommandedEdge) {
  Play();
  ShieldInPlace({0, 0});
  const engine::Vec2 anchor = BeginDrag({0, -2});
  GlideTo({anchor.x + 3.0f, anchor.y});
  ASSERT_NEAR(ShieldAt(protection).x, 3.0f, 1e-3f);
  // Both moves arrive before the physics has carried out either.
  MoveTo({anchor.x + 4.5f, anchor.y});
  // The first move asks for 4.5 and this one for 8, which is held at 4.9, while the body still
  // stands at 3.
  MoveTo({anchor.x + 8.0f, anchor.y});
  Frames(1);
  MoveTo({anchor.x + 7.5f, anchor.y});
  Steps(2);
  // The finger came back from 8 to 7.5, so the edge at 4.9 less 0.5 gives 4.4; an anchor taken
  // from the body at 3 would give about 2.5.
  EXPECT_NEAR(ShieldAt(protection).x, 4.4f, 1e-3f)
      << "the shield must step back from the edge, not jump back to where the body was";
}

TEST_F(ShieldTest, TiltFollowsHorizontalMovementAndReleaseLevelsIt) {
  Play();
  ShieldInPlace({0, 0});
  const engine::Vec2 anchor = BeginDrag({0, -2});
  // Straight up: no horizontal movement counts as moving left.
  for (int i = 1; i <= 3; ++i) {
    MoveTo({anchor.x, anchor.y + 0.2f * static_cast<float>(i)});
    Steps(1);
  }
  const float upTilt = protection->rb->rotation();
  EXPECT_GT(upTilt, 1.0f);
  EXPECT_LE(upTilt, 40.0f);
  // To the right: the tilt swings past level toward -40.
  for (int i = 1; i <= 12; ++i) {
    // The height stays at 0.6, where the upward moves ended, so this travel is purely horizontal.
    // The tilt starts on the left side and needs several steps to cross level.
    MoveTo({anchor.x + 0.2f * static_cast<float>(i), anchor.y + 0.6f});
    Steps(1);
  }
  EXPECT_LT(protection->rb->rotation(), -1.0f);
  EXPECT_GE(protection->rb->rotation(), -40.0f);
  Release({anchor.x + 2.4f, anchor.y + 0.6f});
  Steps(2);
  // Within the angular drag's share of the last turn.
  EXPECT_NEAR(protection->rb->rotation(), 0.0f, 0.1f);
}

TEST_F(ShieldTest, LerpAngleTakesTheShortWayRound) {
  struct Case {
    float from, to, fraction, expected;
  };
  const Case cases[] = {
      {0, 40, 0.5f, 20},       {0, -40, 0.25f, -10}, {170, -170, 0.5f, 180},
      {-170, 170, 0.5f, -180}, {10, 40, 2.0f, 40},   {10, 40, -1.0f, 10},
  };
  for (const Case& c : cases) {
    // From 170 to -170 the short way is 20 degrees through 180, so half of it is 180. The result
    // is not wrapped, which is why the mirrored case gives -180. Fractions outside 0 to 1 are
    // clamped: 2 gives the target and -1 the start.
    EXPECT_NEAR(ProtectionController::LerpAngle(c.from, c.to, c.fraction), c.expected, 1e-4f)
        << c.from << " -> " << c.to << " by " << c.fraction;
  }
}

TEST_F(ShieldTest, FirstDragOfALoadedChallengeStartsTheRunAndMovesTheShield) {
  // Challenge mode and LOADED are both needed; the next test shows that either one alone does not
  // start a run.
  Vantorel::Utils::SetGameMode(Vantorel::Utils::CHALLENGE_MODE);
  MainController::gameState = State::LOADED;
  const engine::Vec2 anchor = BeginDrag({-1, -6});
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_TRUE(protection->startRocket);
  EXPECT_TRUE(challenge->pause->activeSelf());
  EXPECT_EQ(TimesPlayed("start"), 1);
  MoveTo({anchor.x + 2.0f, anchor.y});
  Steps(2);
  // Only x is checked, since the rise that has just begun is changing y at the same time.
  EXPECT_NEAR(ShieldAt(protection).x, 2.0f, 1e-3f);
}

TEST_F(ShieldTest, DragsOutsidePlayingNeitherStartNorMove) {
  struct Case {
    const char* what;
    int mode;
    State state;
  };
  const Case cases[] = {
      {"classic level waiting", Vantorel::Utils::CLASSIC_MODE, State::LOADED},
      {"challenge at home", Vantorel::Utils::CHALLENGE_MODE, State::START},
      {"paused", Vantorel::Utils::CLASSIC_MODE, State::PAUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vantorel::Utils::SetGameMode(c.mode);
    MainController::gameState = c.state;
    // Places the shield at the origin with its collider on, so a drag that got through would show
    // as a move away from zero.
    ShieldInPlace({0, 0});
    const engine::Vec2 anchor = BeginDrag({0, -2});
    MoveTo({anchor.x + 2.0f, anchor.y + 1.0f});
    Steps(2);
    EXPECT_EQ(MainController::gameState, c.state);
    EXPECT_FALSE(protection->startRocket);
    EXPECT_NEAR(ShieldAt(protection).x, 0.0f, 1e-4f);
    EXPECT_NEAR(ShieldAt(protection).y, 0.0f, 1e-4f);
    Release({anchor.x + 2.0f, anchor.y + 1.0f});
    Frames(1);
  }
}

TEST_F(ShieldTest, ObstacleStrikesStopTheShieldDeadAndVibrateEachTime) {
  Play();
  ShieldInPlace({0, 0});
  std::vector<engine::Vec2> velocityAfterStrike;
  std::vector<float> spinAfterStrike;
  // Steps one at a time and samples the body right after a step that vibrated, before later steps
  // can change its motion.
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      const int before = vibrations;
      Steps(1);
      if (vibrations != before) {
        velocityAfterStrike.push_back(protection->rb->velocity());
        spinAfterStrike.push_back(protection->rb->angularVelocity());
      }
    }
  };
  // Off-centre, so the blow would also spin the shield.
  engine::Rigidbody2D* first = Box("Obstacle", {0.3f, 2.0f}, {0, -8});
  run(20);
  // One box may touch the shield more than once, so the count is remembered rather than expected
  // to be exactly one.
  const int afterFirst = vibrations;
  ASSERT_GE(afterFirst, 1);
  // Removed so that it cannot strike again and be mistaken for the second box.
  scene().Destroy(&first->gameObject());
  run(1);  // gone at the end of this frame
  ShieldInPlace({0, 0});
  Box("Obstacle", {-2.5f, 0.2f}, {9, 0});
  run(20);
  ASSERT_GT(vibrations, afterFirst) << "the second strike vibrates too";
  // run samples at most once per step, so equal counts mean that no step vibrated twice and no
  // strike fell outside the sampled steps.
  ASSERT_EQ(velocityAfterStrike.size(), static_cast<size_t>(vibrations)) << "one per step at most";
  for (size_t i = 0; i < velocityAfterStrike.size(); ++i) {
    EXPECT_EQ(velocityAfterStrike[i].x, 0.0f);
    EXPECT_EQ(velocityAfterStrike[i].y, 0.0f);
    EXPECT_EQ(spinAfterStrike[i], 0.0f);
  }
  EXPECT_EQ(TimesPlayed("collision"), vibrations);

  // A body without the tag pushes the shield and nothing else happens.
  const int strikes = vibrations;
  // Starts on the diagonal and heads for the origin, where the shield was placed.
  Box("Untagged", {3.0f, 3.0f}, {-6, -6}, {0.5f, 0.5f});
  run(30);
  EXPECT_EQ(vibrations, strikes);
  EXPECT_EQ(TimesPlayed("collision"), strikes);
}

TEST_F(ShieldTest, RubyTouchedByTheShieldAddsOneAndDisappears) {
  CPrefs::SetInt(PrefKeys::CURRENCY, 41);
  Play();
  ShieldInPlace({0, 0});
  // The centres are about 0.57 apart and the radii add up to 0.5 + 0.3 = 0.8, so the ruby overlaps
  // the shield from the start.
  auto onShield = MakeRuby(scene(), {0.4f, 0.4f});
  // Half a unit from the rocket's centre, within 0.6 + 0.3 = 0.9, but far out of the shield's
  // reach.
  auto onRocket = MakeRuby(scene(), {kRocketPosition.x + 0.5f, kRocketPosition.y});
  Steps(3);
  Frames(1);
  EXPECT_FALSE(onShield) << "the collected ruby is gone";
  EXPECT_TRUE(onRocket) << "the rocket does not collect";
  EXPECT_EQ(CPrefs::GetInt(PrefKeys::CURRENCY), 42);
  // Reads the settings store directly, going round CPrefs, to show that the new balance was
  // written through.
  EXPECT_EQ(store_->GetInt(std::string(PrefKeys::CURRENCY), 0), 42) << "stored, not only cached";
  EXPECT_EQ(TimesPlayed("stars"), 1);
  Steps(10);
  EXPECT_EQ(CPrefs::GetInt(PrefKeys::CURRENCY), 42) << "paid once";
}

TEST_F(ShieldTest, RubyOnABalanceAtTheTopOfTheRangeKeepsItThere) {
  // A save (or a wallet grant) may already hold the largest balance; one more
  // ruby must not wrap it round to a negative one.
  CPrefs::SetInt(PrefKeys::CURRENCY, std::numeric_limits<int>::max());
  Play();
  ShieldInPlace({0, 0});
  auto ruby = MakeRuby(scene(), {0.4f, 0.4f});
  Steps(3);
  Frames(1);
  EXPECT_FALSE(ruby) << "still collected";
  // The balance stays at the maximum, yet the ruby still disappears and plays its sound as usual.
  EXPECT_EQ(CPrefs::GetInt(PrefKeys::CURRENCY), std::numeric_limits<int>::max());
  EXPECT_EQ(TimesPlayed("stars"), 1);
}

TEST_F(ShieldTest, RubyLeavesOnlyStrictlyBelowMinusTwenty) {
  struct Case {
    float y;
    bool stays;
  };
  // -20 is exact in a float, so that case tests the limit itself: the ruby stays there and leaves
  // at -20.01.
  const Case cases[] = {{-19.0f, true}, {-20.0f, true}, {-20.01f, false}, {-35.0f, false}};
  for (const Case& c : cases) {
    engine::GameObject* ruby = scene().CreateObject("LooseRuby");
    ruby->transform().SetPosition({0, c.y});
    // No body or collider is added, so only the ruby's own height check can remove it.
    ruby->AddComponent<Ruby>();
    engine::Ref<engine::GameObject> ref(ruby);
    Frames(2);
    EXPECT_EQ(static_cast<bool>(ref), c.stays) << "y = " << c.y;
    // A ruby that stayed is destroyed here, and the frame that follows clears it away before the
    // next case.
    if (ref) scene().Destroy(ruby);
    Frames(1);
  }
}

}  // namespace
}  // namespace player_test
