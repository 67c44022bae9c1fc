// The toast queue: one message at a time, stale requests dropped, and the
// plate sized to the text as the renderer measures it.
#include <gtest/gtest.h>

#include "dialog_test_world.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "framework/toast/toast.h"

namespace {

class ToastTest : public ::testing::Test {
 protected:
  explicit ToastTest(bool renderer = false) : world(fwtest::WorldOptions{renderer}) {}

  void Load() {
    world.LoadOnly([this](engine::Scene& scene) {
      auto* canvas = scene.CreateObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
      canvas->AddComponent<engine::RectTransform>()->StretchToParent();
      auto* panel = scene.CreateObject("Toast", canvas);
      panel->AddComponent<engine::RectTransform>();
      toast = panel->AddComponent<Toast>();
      auto* background = scene.CreateObject("Background", panel);
      toast->backgroundTransform = background->AddComponent<engine::RectTransform>();
      toast->backgroundTransform->sizeDelta = {200, 90};
      background->AddComponent<engine::Image>();
      auto* message = scene.CreateObject("Message", panel);
      toast->messageTransform = message->AddComponent<engine::RectTransform>();
      toast->messageTransform->sizeDelta = {1000, 80};
      label = message->AddComponent<engine::Text>();
      label->wrap = false;
      background->SetActive(false);
      message->SetActive(false);
    });
    world.Frames(1);
  }

  bool Visible() const { return label->gameObject().activeSelf(); }

  struct Shown {
    std::string text;
    double from;
    double to;
  };
  struct Request {
    double at;  // seconds from the start
    const char* text;
    float duration;
  };
  /// Makes each request at its time while running `seconds` of frames, and
  /// lists each toast seen on screen with the game times it was up.
  std::vector<Shown> Run(std::vector<Request> requests, double seconds) {
    std::vector<Shown> seen;
    double start = world.engine.time.time;
    size_t next = 0;
    bool was = false;
    while (world.engine.time.time < start + seconds) {
      double t = world.engine.time.time;
      while (next < requests.size() && t - start >= requests[next].at - 1e-9) {
        toast->ShowMessage(requests[next].text, requests[next].duration);
        ++next;
      }
      bool now = Visible();
      if (now && (!was || seen.back().text != label->text)) seen.push_back({label->text, t, t});
      if (now) seen.back().to = t;
      was = now;
      world.Frames(1);
    }
    return seen;
  }

  fwtest::TestWorld world;
  Toast* toast = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(ToastTest, ThreeRequestsShowOneAfterAnotherForTheirTimePlusTheHiding) {
  Load();
  double start = world.engine.time.time;
  auto seen = Run({{0.0, "one", 0.4f}, {0.2, "two", 0.4f}, {0.4, "three", 0.4f}}, 4.0);

  ASSERT_EQ(seen.size(), 3u);
  const char* order[] = {"one", "two", "three"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(seen[i].text, order[i]);
    // Up for 0.4 s and 0.75 s of sliding out, to within the frames it takes
    // each wait to end.
    EXPECT_NEAR(seen[i].to - seen[i].from, 1.15, 3 * fwtest::kFrame);
    EXPECT_NEAR(seen[i].from - start, 1.15 * static_cast<double>(i), 4 * fwtest::kFrame * i + 1e-9);
  }
  EXPECT_FALSE(toast->isShowing);
  EXPECT_TRUE(toast->queue.empty());
}

TEST_F(ToastTest, ARequestThatWaitedMoreThanTwoSecondsIsNeverShown) {
  Load();
  // "stale" gets its turn 2.25 s after it was asked for; "fresh" after 0.75 s.
  auto seen =
      Run({{0.0, "Not enough stars!", 2.0f}, {0.5, "stale", 2.0f}, {2.0, "fresh", 2.0f}}, 7.0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, "Not enough stars!");
  EXPECT_EQ(seen[1].text, "fresh");
  EXPECT_TRUE(toast->queue.empty());
}

// A message is a menu's: it keeps its seconds while the game is paused, so
// a paused shop's "Not enough stars!" does not stay up for good.
TEST_F(ToastTest, ARequestRunsOnRealTimeWhileTheGameIsPaused) {
  Load();
  world.engine.time.timeScale = 0;
  toast->ShowMessage("Press back again to quit", 2.0f);
  world.Frames(114);  // 1.9 s of frames, no game time
  EXPECT_TRUE(Visible());
  world.Frames(54);
  EXPECT_FALSE(Visible()) << "toasts run on unscaled time";
}

class ToastLayoutTest : public ToastTest {
 protected:
  ToastLayoutTest() : ToastTest(true) {}
};

TEST_F(ToastLayoutTest, TheBackgroundWidensToTheTextPlusThirty) {
  ASSERT_TRUE(world.renderer->ok()) << world.renderer->error();
  Load();
  toast->ShowMessage("A rather long message that needs a much wider plate", 2.0f);
  world.Frames(2);

  float textWidth = label->PreferredWidth();
  ASSERT_GT(textWidth, 200.0f);
  EXPECT_FLOAT_EQ(toast->backgroundTransform->sizeDelta.x, textWidth + 30.0f);
  EXPECT_FLOAT_EQ(toast->backgroundTransform->sizeDelta.y, 90.0f);

  // A short text narrows it again.
  world.Seconds(3.0);
  toast->ShowMessage("Hi", 2.0f);
  world.Frames(2);
  EXPECT_LT(toast->backgroundTransform->sizeDelta.x, textWidth);
  EXPECT_FLOAT_EQ(toast->backgroundTransform->sizeDelta.x, label->PreferredWidth() + 30.0f);
}

}  // namespace
