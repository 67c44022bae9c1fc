// The result dialog of a challenge level: a dimmed screen, the result picture
// and icon, the title that follows the result, Next (after a pass) or Replay
// (after a failure) in the same place, and the shop beside them. It lies
// under the challenge HUD's top bar, whose home button is shown with it.
#include "engine/game_object.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "framework/audio/sound.h"
#include "game/main_controller.h"
#include "scenes/main/hud_labels.h"
#include "scenes/main/main_build.h"
#include "screens/challenge_controller.h"

namespace scenes::main_scene {

void BuildChallengeResult(Build& b) {
  ChallengeController* challenge = b.mc->challengeController;
  // First child of the challenge screens: the dim layer takes every touch
  // but the top bar's (home) above it.
  engine::GameObject* frame = b.ui.Fill(&challenge->gameObject(), "LevelComplete");
  frame->transform().SetSiblingIndex(0);
  // Takes every touch, so nothing behind the dialog reacts.
  auto* dim = frame->AddComponent<engine::Image>();
  dim->color = engine::Color::Hex(0x0b1024, 0.6f);

  engine::GameObject* panel = b.ui.Element(frame, "Panel", {0, 120}, {860, 1060});
  b.ui.Picture(panel, "ui/panel")->raycastTarget = false;
  challenge->completedSprite = b.Sprite("ui/result/completed");
  challenge->failedSprite = b.Sprite("ui/result/failed");
  challenge->completedSpriteBG = b.Sprite("ui/result/completed_bg");
  challenge->failedSpriteBG = b.Sprite("ui/result/failed_bg");
  challenge->background =
      b.ui.PictureElement(panel, "ResultBg", "ui/result/completed_bg", {0, 120}, {600, 600});
  challenge->status =
      b.ui.PictureElement(panel, "Status", "ui/result/completed", {0, 120}, {330, 330});

  engine::Text* title = b.ui.Label(panel, "Title", {0, 400}, {780, 110}, "", 66,
                                   engine::TextAnchor::kMiddleCenter, ui::kTextGold);
  auto* caption = title->gameObject().AddComponent<PictureCaption>();
  caption->image = challenge->status;
  caption->sprite = challenge->completedSprite;
  caption->whenMatching = "LEVEL COMPLETE!";
  caption->otherwise = "LEVEL FAILED";

  challenge->replayBtn =
      b.ui.TextButton(panel, "Replay", "orange", {-90, -370}, {460, 160}, "REPLAY", 64);
  challenge->nextBtn = b.ui.TextButton(panel, "Next", "green", {-90, -370}, {460, 160}, "NEXT", 64);
  engine::Button* shop = b.ui.IconButton(panel, "Shop", "blue", "shop", {270, -370}, 160);
  ui::OnClick(challenge->replayBtn, challenge, [challenge] { challenge->ReplayClick(); });
  ui::OnClick(challenge->nextBtn, challenge, [challenge] { challenge->NextClick(); });
  ui::OnClick(shop, challenge, [challenge] { challenge->ShowShopClick(); });
  b.refs.challengeReplayButton = challenge->replayBtn;
  b.refs.challengeNextButton = challenge->nextBtn;
  b.refs.challengeShopButton = shop;

  challenge->levelCompleteFrame = frame;
  frame->SetActive(false);
}

}  // namespace scenes::main_scene
