/*
 * Checks that a timer runs a callback after a delay on behalf of an owning component. The fixture
 * builds a scene with one object in a real engine, and the tests schedule tasks on that owner,
 * then step headless frames to see when, or whether, they run. Delays follow scaled game time, and
 * a task lost with its owner does not return. The callbacks capture test locals by reference, so
 * the frames that may run them must be stepped before the test body ends.
 */
#include "framework/core/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"

namespace {

struct Owner : engine::Behaviour {
  std::function<void()> onUpdate;
  void Update() override {
    // The slot is emptied before the hook is called, so a hook runs for one update and may install
    // its successor while running.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

class TimerTest : public ::testing::Test {
 public:
  // The cancellation test also calls this by hand for each case, so it must stay repeatable: both
  // pointers are replaced by those of the newly loaded scene.
  void SetUp() override {
    engine_.scenes.Register("Test", [](engine::Scene&) {});
    engine_.scenes.LoadScene(0);
    object_ = engine_.scenes.activeScene()->CreateObject("owner");
    owner_ = object_->AddComponent<Owner>();
  }
  void Frame() { engine_.RunFrame(engine::kHeadlessFrameSeconds); }
  void Frames(int n) { engine::RunHeadlessFrames(engine_, n); }

  engine::Engine engine_;
  engine::GameObject* object_ = nullptr;
  Owner* owner_ = nullptr;
};

TEST_F(TimerTest, ZeroDelayRunsOnTheNextFrameNeverInsideSchedule) {
  Frame();  // the owner has started
  int runs = 0;
  // Starts as true so that the check fails if the hook never runs.
  bool ranInsideSchedule = true;
  owner_->onUpdate = [&] {
    Timer::Schedule(owner_, 0, [&] { ++runs; });
    ranInsideSchedule = runs > 0;
  };
  Frame();
  EXPECT_FALSE(ranInsideSchedule);
  EXPECT_EQ(runs, 0) << "ran on the frame it was scheduled";
  EXPECT_EQ(Timer::behaviour, owner_);
  Frame();
  EXPECT_EQ(runs, 1);
  Frames(5);
  EXPECT_EQ(runs, 1);  // once only
}

TEST_F(TimerTest, PausedTimeDoesNotCountTowardsTheDelay) {
  // Game time is not negative here, so a value below zero means the task has not run.
  double ranAtGameTime = -1;
  double ranAtRealTime = -1;
  Timer::Schedule(owner_, 1.5f, [&] {
    ranAtGameTime = engine_.time.time;
    ranAtRealTime = engine_.time.unscaledTime;
  });
  engine::RunHeadlessSeconds(engine_, 1.0);
  engine_.time.timeScale = 0;
  engine::RunHeadlessSeconds(engine_, 10.0);
  EXPECT_LT(ranAtGameTime, 0) << "ran during the pause";
  engine_.time.timeScale = 1;
  // Game time is now 1.0 + 0 + 0.45 = 1.45 s, just short of the delay; the next 0.1 s carries it
  // past 1.5.
  engine::RunHeadlessSeconds(engine_, 0.45);
  EXPECT_LT(ranAtGameTime, 0) << "ran before 1.5 s of game time";
  engine::RunHeadlessSeconds(engine_, 0.1);
  ASSERT_GE(ranAtGameTime, 0) << "never ran";
  EXPECT_NEAR(ranAtGameTime, 1.5, engine::kHeadlessFrameSeconds);
  EXPECT_GE(ranAtGameTime, 1.5 - 1e-6);
  // Real time includes the pause: 1.0 + 10.0 + 0.5 = 11.5 s.
  EXPECT_GE(ranAtRealTime, 11.5 - 1e-6);
}

TEST_F(TimerTest, TaskNeverRunsOnceItsOwnerIsGoneOrStopped) {
  struct Case {
    const char* name;
    std::function<void(TimerTest&)> cancel;
    // True when object_ no longer points at a live object, so the reactivation steps must be
    // skipped.
    bool destroysOwner;
  };
  const Case cases[] = {
      {"destroyed", [](TimerTest& t) { t.engine_.scenes.activeScene()->Destroy(t.object_); }, true},
      {"deactivated", [](TimerTest& t) { t.object_->SetActive(false); }, false},
      {"parent deactivated",
       [](TimerTest& t) {
         auto* parent = t.engine_.scenes.activeScene()->CreateObject("parent");
         t.object_->SetParent(parent);
         parent->SetActive(false);
       },
       false},
      {"routines stopped", [](TimerTest& t) { t.owner_->StopAllRoutines(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh owner in a fresh scene
    int runs = 0;
    Timer::Schedule(owner_, 0.5f, [&] { ++runs; });
    Frames(10);
    c.cancel(*this);
    Frames(60);
    if (!c.destroysOwner) {
      // Coming back does not bring the task back.
      if (object_->parent()) object_->parent()->SetActive(true);
      object_->SetActive(true);
      ASSERT_TRUE(object_->activeInHierarchy());
      Frames(60);
    }
    EXPECT_EQ(runs, 0);
  }
}

TEST_F(TimerTest, ShorterDelayRunsFirstWhateverTheOrderOfScheduling) {
  std::vector<std::string> order;
  Timer::Schedule(owner_, 1.5f, [&] { order.push_back("long"); });
  Timer::Schedule(owner_, 0, [&] {
    order.push_back("short");
    // A task may schedule the next step; it too waits for a later frame.
    Timer::Schedule(owner_, 0, [&] { order.push_back("chained"); });
    // Still inside the outer task: "chained" would already be last if a zero delay ran at once.
    EXPECT_EQ(order.back(), "short");
  });
  engine::RunHeadlessSeconds(engine_, 2.0);
  EXPECT_EQ(order, (std::vector<std::string>{"short", "chained", "long"}));
}

TEST_F(TimerTest, ScheduleOnAnInactiveOwnerDropsTheTask) {
  object_->SetActive(false);
  int runs = 0;
  Timer::Schedule(owner_, 0, [&] { ++runs; });
  Timer::Schedule(nullptr, 0, [&] { ++runs; });
  // Reactivating the owner would expose a task that had been held back instead of dropped.
  object_->SetActive(true);
  Frames(3);
  EXPECT_EQ(runs, 0);
}

}  // namespace
