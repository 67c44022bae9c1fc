// The result dialog of a challenge level: a dimmed screen, the result picture
// and icon, the title that follows the result, and Next (after a pass) or
// Replay (after a failure) in the same place.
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
  engine::GameObject* frame = b.ui.Fill(b.canvas, "LevelComplete");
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
      b.ui.TextButton(panel, "Replay", "orange", {0, -370}, {480, 160}, "REPLAY", 64);
  challenge->nextBtn = b.ui.TextButton(panel, "Next", "green", {0, -370}, {480, 160}, "NEXT", 64);
  ui::OnClick(challenge->replayBtn, [challenge] { challenge->ReplayClick(); });
  ui::OnClick(challenge->nextBtn, [challenge] { challenge->NextClick(); });
  b.refs.challengeReplayButton = challenge->replayBtn;
  b.refs.challengeNextButton = challenge->nextBtn;

  challenge->levelCompleteFrame = frame;
  frame->SetActive(false);
}

}  // namespace scenes::main_scene
