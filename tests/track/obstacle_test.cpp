// Obstacles on the track: knocks, riding, leaving, turning and the move
// obstacle's triggers.
#include "track/obstacle.h"
#include "engine/physics/collision_2d.h"
#include "track/move_obstacle.h"
#include "track/rotate_static_obstacle.h"
#include "track_fixture.h"

using engine::RigidbodyType2D;
using engine::Vec2;

// A weightless obstacle gets its fall weight from the first knock only. The test changes that
// weight afterwards, so a second knock that applied 0.6 again would be noticed.
TEST_F(TrackTest, KnockedWeightlessObstacleFallsAtSixTenthsGravityAndASecondKnockChangesNothing) {
  auto* ob = MakeObstacle<StaticObstacle>("ob", {0, 0}, RigidbodyType2D::kDynamic, true);
  // These frames let the obstacle find its body and move itself under the region before anything
  // hits it.
  Frames(2);
  EXPECT_EQ(ob->rigid, ob->gameObject().GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(ob->gameObject().parent(), region) << "left its place for the region";

  Striker("Protection", {-2, 0}, {8, 0});
  // The ball's edge starts 1.2 units from the box and moves at 8 units a second, so contact comes
  // after about 0.15 s, well inside these 30 frames.
  Frames(30);
  EXPECT_FALSE(ob->noGravity);
  EXPECT_FLOAT_EQ(ob->rigid->gravityScale(), 0.6f);
  EXPECT_TRUE(ob->rigid->isDynamic());
  EXPECT_LT(ob->rigid->velocity().y, 0.0f) << "falls";

  // The template may give a knocked obstacle other weight; another knock keeps it.
  ob->rigid->SetGravityScale(0.25f);
  // The striker is placed relative to the body's present position, since the obstacle has been
  // falling, and comes up from below to meet it.
  Striker("Player", ob->rigid->position() + Vec2{0, -2}, {0, 10});
  Frames(30);
  EXPECT_FLOAT_EQ(ob->rigid->gravityScale(), 0.25f);
}

// Both tags count: the obstacle must itself be tagged "Obstacle", and the other object must carry
// one of three tags. The last row has a valid striker and still fails on the obstacle's own tag.
TEST_F(TrackTest, OnlyKnocksFromTaggedObjectsOnAnObstacleTaggedObstacleStartAFall) {
  struct Case {
    const char* ownTag;
    const char* otherTag;
    bool falls;
  } cases[] = {
      {"Obstacle", "Obstacle", true},  {"Obstacle", "Protection", true},
      {"Obstacle", "Player", true},    {"Obstacle", "Ruby", false},
      {"Obstacle", "Untagged", false}, {"Untagged", "Protection", false},
  };
  for (const Case& c : cases) {
    // The body starts kinematic, so its turning dynamic is the sign that a fall has begun.
    auto* ob =
        MakeObstacle<StaticObstacle>("ob", {0, 0}, RigidbodyType2D::kKinematic, false, c.ownTag);
    Frames(1);
    auto* striker = Striker(c.otherTag, {-2, 0}, {8, 0});
    Frames(30);
    EXPECT_EQ(ob->rigid->isDynamic(), c.falls) << c.ownTag << " hit by " << c.otherTag;
    // Each case uses the same place, so both objects are removed, and a frame is run, before the
    // next pair is made.
    scene().Destroy(&ob->gameObject());
    scene().Destroy(&striker->gameObject());
    Frames(1);
  }
}

// In the START state only the dynamic body with gravity moves; the weightless one and the
// kinematic one hold their height until play begins. They stand three units apart so that their
// unit boxes never touch.
TEST_F(TrackTest, NothingRidesOutsidePlayingWhileDynamicBodiesStillFall) {
  auto* floating = MakeObstacle<StaticObstacle>("float", {-3, 5}, RigidbodyType2D::kDynamic, true);
  auto* waiting = MakeObstacle<StaticObstacle>("wait", {0, 5}, RigidbodyType2D::kKinematic, false);
  auto* falling = MakeObstacle<StaticObstacle>("fall", {3, 5}, RigidbodyType2D::kDynamic, false);
  Frames(60);
  EXPECT_NEAR(floating->transform().position().y, 5.0f, 1e-4);
  EXPECT_NEAR(waiting->transform().position().y, 5.0f, 1e-4);
  EXPECT_LT(falling->transform().position().y, 1.0f);

  Play();
  Frames(60);  // one second of riding
  EXPECT_NEAR(floating->transform().position().y, 5.0f - 2.4f, 0.01f);
  EXPECT_NEAR(waiting->transform().position().y, 5.0f - 2.4f, 0.01f);
  // The tolerance is wider for the body than for the transform: a lag of one 0.02 s physics step
  // at 2.4 units a second is 0.048.
  EXPECT_NEAR(waiting->rigid->position().y, 5.0f - 2.4f, 0.05f) << "the body rides along";
}

// The side limits are exceeded only beyond 10, so exactly 10 or -10 stays. The lower limit is
// tried 0.01 to either side of -20.
TEST_F(TrackTest, ObstacleLeavesAtOnceBeyondTheAreaAndStaysOnItsEdge) {
  struct Case {
    Vec2 pos;
    bool gone;
  } cases[] = {{{10.01f, 5}, true}, {{-10.01f, 5}, true}, {{0, -20.01f}, true},
               {{10.0f, 5}, false}, {{-10.0f, 5}, false}, {{0, -19.99f}, false}};
  for (const Case& c : cases) {
    // Static: nothing but the test moves it.
    auto* ob = MakeObstacle<StaticObstacle>("edge", c.pos, RigidbodyType2D::kStatic, false);
    // The id is read before the frame because the object may be destroyed in it, after which ob
    // must not be used.
    engine::ObjectId id = ob->gameObject().id();
    Frames(1);
    EXPECT_EQ(engine::ObjectRegistry::Resolve(id) == nullptr, c.gone) << c.pos.x << ", " << c.pos.y;
    // An obstacle that stayed is removed here, so each case begins without the one before it.
    if (auto* o = engine::ObjectRegistry::Resolve(id)) scene().Destroy(o);
    Frames(1);
  }
}

TEST_F(TrackTest, RotatingObstacleTurnsBelowItsHeightInAnyStateButNotWhilePaused) {
  auto* low = MakeObstacle<RotateStaticObstacle>("low", {0, 1}, RigidbodyType2D::kKinematic, false);
  // At 90 degrees a second, 60 frames make a quarter turn, and clockwise counts as negative, hence
  // -90. The state is still START, so turning does not wait for play.
  low->rotateForce = 90;
  low->startPosY = 2;
  low->clockwise = true;
  auto* high =
      MakeObstacle<RotateStaticObstacle>("high", {0, 3}, RigidbodyType2D::kKinematic, false);
  high->rotateForce = 90;
  high->startPosY = 3;  // strictly below, so y = 3 does not turn
  Frames(60);
  EXPECT_NEAR(low->transform().rotation(), -90.0f, 0.5f);
  EXPECT_NEAR(low->rigid->rotation(), -90.0f, 2.0f) << "the body turns with it";
  EXPECT_FLOAT_EQ(high->transform().rotation(), 0.0f);

  engine().time.timeScale = 0;
  // Half a second of frames would add another 45 degrees if the pause were ignored.
  Frames(30);
  EXPECT_NEAR(low->transform().rotation(), -90.0f, 0.5f);
}

class MoveObstacleTest : public TrackTest {
 protected:
  // The gravity scale of 1 set by MakeObstacle is replaced by 0, so once the mover turns dynamic
  // its speed comes from its push alone and can be compared with exact numbers.
  MoveObstacle* Mover(Vec2 pos) {
    auto* m = MakeObstacle<MoveObstacle>("mover", pos, RigidbodyType2D::kKinematic, false);
    m->gameObject().GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    return m;
  }
};

TEST_F(MoveObstacleTest, StaticUntilMovePassesThroughKnocksUntilItsTriggerFires) {
  auto* m = Mover({0, 1});
  m->staticUntilMove = true;
  m->fallInPos = true;
  m->startFallPosY = 0;
  Frames(1);
  Striker("Protection", {-2, 1}, {8, 0});
  Frames(30);
  EXPECT_TRUE(m->rigid->isKinematic()) << "the shield's knock does not release it";

  Play();
  Frames(20);  // 0.33 s of riding: y = 0.2, still above the trigger
  EXPECT_TRUE(m->rigid->isKinematic());
  // In all 35 frames the mover rides about 1.4 units, from y 1 to -0.4, and so passes the trigger
  // height of 0.
  Frames(15);  // below 0 now
  EXPECT_TRUE(m->rigid->isDynamic());
}

TEST_F(MoveObstacleTest, WithBothTriggersItFiresOnceOnTheFirstMet) {
  auto* m = Mover({0, 5});
  m->fallInPos = true;
  m->startFallPosY = 2;
  m->fallInTime = true;
  // The mover at y 5 is already below 6, so its timer starts in the first frame, while the fall
  // height of 2 is not yet reached.
  m->startTimingPosY = 6;
  m->startFallTime = 0.5f;
  m->hasUpForce = true;
  m->upForce = 100;
  Frames(1);
  ASSERT_TRUE(m->timeStart);
  // The start time is kept in milliseconds of the wall clock, not in game seconds.
  EXPECT_DOUBLE_EQ(m->startTime, wall.LocalSecondsSince1970() * 1000.0);

  // Exactly the wait is not more than it; the wall clock alone decides.
  wall.Advance(0.5);
  Frames(5);
  EXPECT_TRUE(m->rigid->isKinematic());
  wall.Advance(0.001);
  Frames(3);
  ASSERT_TRUE(m->rigid->isDynamic());
  // A force of 100 for one 0.02 s step gives 2 units a second; a second push would have doubled
  // it.
  EXPECT_NEAR(m->rigid->velocity().y, 100.0f * 0.02f, 1e-3) << "pushed up once";

  // The position trigger is met later: no second push.
  m->transform().SetPosition({0, 1});
  // The speed is cleared so that any further push would stand out against zero.
  m->rigid->SetVelocity({0, 0});
  Frames(6);
  EXPECT_NEAR(m->rigid->velocity().y, 0.0f, 1e-3);
}

TEST_F(MoveObstacleTest, PositionTriggerFiresBeforeTheTimerWithSpinAndLeftPush) {
  // y 0.5 is below both heights, so the position trigger is met at once while the timer would
  // still need 100 seconds.
  auto* m = Mover({0, 0.5f});
  m->fallInPos = true;
  m->startFallPosY = 1;
  m->fallInTime = true;
  m->startTimingPosY = 6;
  m->startFallTime = 100;
  m->autoRotate = true;
  m->clockwiseRotate = true;
  m->rotateForce = 5;
  m->hasLeftForce = true;
  m->leftForce = 50;
  Frames(4);
  ASSERT_TRUE(m->rigid->isDynamic());
  EXPECT_NEAR(m->rigid->velocity().x, -50.0f * 0.02f, 1e-3);
  EXPECT_LT(m->rigid->angularVelocity(), 0.0f) << "clockwise spin";
}

TEST_F(MoveObstacleTest, TimerRunsOnTheWallClockThroughAPause) {
  auto* m = Mover({0, 5});
  m->fallInTime = true;
  m->startTimingPosY = 6;
  m->startFallTime = 2;
  // This frame starts the timer before the pause; the three seconds added afterwards exceed its
  // wait of two.
  Frames(1);
  engine().time.timeScale = 0;
  wall.Advance(3);
  Frames(1);  // Update still runs in a pause; frame time is 0
  EXPECT_TRUE(m->rigid->isDynamic());
}
