// The continue offer on a 20:9 phone with a notch's safe area, through the
// real scene, the real ad layers and the local ad server over TLS: its
// cover reaches the whole height and its controls keep inside the safe area.
//
// NIMBORA_LAYOUT_SHOTS=DIR writes a screenshot of the offer to DIR.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "adverts/ad_scene_fixture.h"

namespace adverts_test {
namespace {

class TallContinueOffer : public AdSceneTest {};

TEST_F(TallContinueOffer, TheOfferCoversA20By9ScreenAndKeepsItsControlsInsideTheSafeArea) {
  StartGame();
  engine_->screen.safeArea = {130, 60, 0, 0};
  engine::Renderer& renderer = services_->renderer();
  ASSERT_TRUE(renderer.SetHeadlessSize(540, 1200));
  services_->input().SetViewport(renderer.viewport());
  ASSERT_FLOAT_EQ(engine_->screen.canvasHeight, 2400);
  SettleStartUp(true, true, false);
  StartClassic();
  Hit();
  ASSERT_TRUE(OfferShowing());
  Frames(30);

  if (const char* dir = std::getenv("NIMBORA_LAYOUT_SHOTS"); dir && *dir) {
    std::filesystem::create_directories(dir);
    renderer.DrawScene(engine_->scenes.activeScene());
    renderer.SaveScreenshot(std::string(dir) + "/20x9-continue-offer.png");
  }
  const engine::Rect canvas = engine_->screen.CanvasRect();
  const engine::Rect safe = engine_->screen.SafeRect();
  const engine::Rect cover = frame().content->GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_LE(cover.y, canvas.y + 1);
  EXPECT_GE(cover.y + cover.height, canvas.y + canvas.height - 1);
  int checked = 0;
  for (engine::Button* control : {refs().continueWatchButton, refs().continueNoThanksButton,
                                  refs().continueRestartButton, refs().continueEndRunButton}) {
    if (!control || !control->gameObject().activeInHierarchy()) continue;
    ++checked;
    const engine::Rect r = control->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    SCOPED_TRACE(control->gameObject().name());
    EXPECT_GE(r.x, safe.x - 1);
    EXPECT_LE(r.x + r.width, safe.x + safe.width + 1);
    EXPECT_GE(r.y, safe.y - 1);
    EXPECT_LE(r.y + r.height, safe.y + safe.height + 1);
  }
  EXPECT_GE(checked, 2);
}

}  // namespace
}  // namespace adverts_test
