// Toasts in the real Main scene: a message longer than the screen is wide
// wraps inside the screen's margins on a plate that holds every line.
#include <gtest/gtest.h>

#include <string>

#include "engine/rect_transform.h"
#include "engine/render/text.h"
#include "framework/toast/toast.h"
#include "main_scene_fixture.h"

namespace {

class ToastLayoutTest : public scenes_test::MainSceneTest {};

TEST_F(ToastLayoutTest, LongMessagesWrapInsideTheScreenOnAPlateThatHoldsThem) {
  LoadMain();
  Frames(400);  // past the start-up splash
  const std::string texts[] = {
      "Not enough stars!",
      "You are offline. Connect to the internet to see the leaderboard and how your best score "
      "compares with other players around the world.",
  };
  for (const std::string& message : texts) {
    SCOPED_TRACE(message);
    ASSERT_NE(Toast::instance, nullptr);
    Toast::instance->ShowMessage(message, 3);
    Frames(60);
    auto* label = Toast::instance->messageTransform->gameObject().GetComponent<engine::Text>();
    ASSERT_TRUE(label->gameObject().activeInHierarchy());
    const engine::Rect painted = label->paintedScreenRect();
    const engine::Rect box = label->boxScreenRect();
    const engine::Rect plate = Toast::instance->backgroundTransform->WorldRect();
    // The text never leaves its label, the label never leaves the screen.
    const int w = services_->renderer().viewport().screenWidth;
    EXPECT_GE(painted.x, box.x - 1);
    EXPECT_LE(painted.x + painted.width, box.x + box.width + 1);
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.width, w);
    // The plate is inside the canvas's width and at least as tall as the
    // painted lines (in canvas units).
    const float unitsPerPixel = Toast::instance->messageTransform->sizeDelta.y / box.height;
    EXPECT_LE(plate.width, 1080);
    EXPECT_GE(plate.height, painted.height * unitsPerPixel);
    Frames(300);  // gone again
  }
}

}  // namespace
