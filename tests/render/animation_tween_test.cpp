// Tweens reach their end value, complete once, and end safely with their object.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/tween.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes.Register("Test", [](Scene&) {});
    engine.scenes.LoadScene(0);
    scene = engine.scenes.activeScene();
    page = scene->CreateObject("Page");
  }
  void Frames(int n) { RunHeadlessFrames(engine, n); }

  Engine engine;
  Scene* scene = nullptr;
  GameObject* page = nullptr;
};

TEST_F(TweenTest, ScaleReachesItsEndValueAndCompletesOnce) {
  int completed = 0;
  TweenHandle h = Tween::ScaleTo(*page, 1.2f, 0.3f, Ease::kLinear).OnComplete([&] { ++completed; });
  Frames(10);  // the first frame starts the tweener; about 0.15 s in
  // Linear from 1 to 1.2, halfway is 1.1. The bounds stand for a quarter and three quarters of the
  // way, which leaves room for the frame that starts the tweener.
  float halfway = page->transform().localScale().x;
  EXPECT_GT(halfway, 1.05f);
  EXPECT_LT(halfway, 1.15f);
  EXPECT_TRUE(h.active());
  Frames(30);
  // Compared exactly, so the last step must write the end value itself and not the sum of the
  // steps.
  EXPECT_EQ(page->transform().localScale(), (Vec2{1.2f, 1.2f}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.active());
}

TEST_F(TweenTest, MoveUsesTheAnchoredPositionOfACanvasElement) {
  auto* rect = page->AddComponent<RectTransform>();
  bool done = false;
  Tween::MoveTo(*page, {300, -50}, 0.2f).OnComplete([&] { done = true; });
  Frames(20);
  EXPECT_TRUE(done);
  EXPECT_EQ(rect->anchoredPosition, (Vec2{300, -50}));
  // With a RectTransform present the tween must move one position and not both, or the element
  // would be shifted twice.
  EXPECT_EQ(page->transform().localPosition(), (Vec2{0, 0}));
}

TEST_F(TweenTest, DestroyingTheObjectMidTweenEndsItWithoutCompletion) {
  int completed = 0;
  TweenHandle h = Tween::ScaleTo(*page, 2.0f, 0.5f).OnComplete([&] { ++completed; });
  Frames(5);
  scene->Destroy(page);
  Frames(1);
  EXPECT_FALSE(h.active());
  h.Cancel();  // safe on a tween whose object is gone
  // A callback added after the tween has ended must not run either, neither now nor during the 60
  // frames that outlast the 0.5 s.
  h.OnComplete([&] { ++completed; });
  Frames(60);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ANewScaleTweenReplacesTheRunningOneAndCancelStops) {
  int firstDone = 0, secondDone = 0;
  TweenHandle first = Tween::ScaleTo(*page, 3.0f, 0.5f).OnComplete([&] { ++firstDone; });
  Frames(5);
  Tween::ScaleTo(*page, 0.5f, 0.2f).OnComplete([&] { ++secondDone; });
  // No frame has run since the second tween was made: the first is ended by the call itself, and
  // its completion is never reported.
  EXPECT_FALSE(first.active());
  Frames(30);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(page->transform().localScale(), (Vec2{0.5f, 0.5f}));

  TweenHandle third = Tween::ScaleTo(*page, 1.0f, 0.5f);
  Frames(5);
  third.Cancel();
  Vec2 stoppedAt = page->transform().localScale();
  Frames(60);
  EXPECT_EQ(page->transform().localScale(), stoppedAt);
  // The third tween climbs from 0.5 to 1, so a value below 1 shows that cancelling stops in place
  // and doesn't jump to the end.
  EXPECT_LT(stoppedAt.x, 1.0f);
}

TEST_F(TweenTest, GameTimeTweenHoldsWhilePausedUnscaledOneRuns) {
  GameObject* other = scene->CreateObject("Other");
  Tween::ScaleTo(*page, 2.0f, 0.2f);
  // SetUnscaled comes after the tween is made but before its first frame, so no paused time is
  // lost.
  Tween::ScaleTo(*other, 2.0f, 0.2f).SetUnscaled();
  engine.time.timeScale = 0;
  Frames(30);
  EXPECT_EQ(page->transform().localScale(), (Vec2{1, 1}));
  EXPECT_EQ(other->transform().localScale(), (Vec2{2, 2}));
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  int steps = 0;
  // The new tween scales the same object while the old one is still completing, so finishing the
  // old one must not remove its successor. Both take 0.2 s of the 0.5 s run.
  Tween::ScaleTo(*page, 2.0f, 0.1f).OnComplete([&] {
    ++steps;
    Tween::ScaleTo(*page, 1.0f, 0.1f).OnComplete([&] { ++steps; });
  });
  Frames(30);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(page->transform().localScale(), (Vec2{1, 1}));
}

}  // namespace
}  // namespace engine
