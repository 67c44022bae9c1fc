// The Challenge run's display: the progress bar (392 x 100 inside its frame)
// between the current and the next level number, the home and pause buttons,
// the star balance and the hint shown while a level waits for its first drag.
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "scenes/main/main_build.h"
#include "screens/challenge_controller.h"

namespace scenes::main_scene {

using engine::TextAnchor;

namespace {

engine::Text* LevelBadge(Build& b, engine::GameObject* parent, const char* name, float x,
                         const char* sprite) {
  engine::GameObject* badge = b.ui.Element(parent, name, {x, 0}, {130, 130});
  b.ui.Picture(badge, sprite)->raycastTarget = false;
  return b.ui.Label(badge, "Number", {0, 4}, {130, 110}, "1", 56);
}

}  // namespace

void BuildChallengeHud(Build& b) {
  engine::GameObject* screens = b.ui.Fill(b.canvas, "ChallengeScreens");
  auto* challenge = screens->AddComponent<ChallengeController>();
  engine::GameObject* top = b.ui.Anchored(screens, "Top", {0.5f, 1.0f}, {0, -40}, {1080, 300});
  top->GetComponent<engine::RectTransform>()->insetBySafeArea = true;

  engine::GameObject* progress = b.ui.Element(top, "LevelProgress", {0, 60}, {700, 140});
  b.ui.PictureElement(progress, "Back", "ui/progress/back", {0, 0}, {416, 112});
  // The fill grows from the bar's left edge; its width is the progress.
  engine::GameObject* fill =
      b.ui.Element(progress, "ProgressMask", {-196, 0}, {0, ChallengeController::kProgressHeight});
  auto* fillRect = fill->GetComponent<engine::RectTransform>();
  fillRect->pivot = {0.0f, 0.5f};
  challenge->progressMask = b.ui.Picture(fill, "ui/progress/fill");
  challenge->progressMask->raycastTarget = false;
  challenge->currLevelChallengeText =
      LevelBadge(b, progress, "CurrLevel", -290, "ui/button/round/orange");
  challenge->nextLevelChallengeText =
      LevelBadge(b, progress, "NextLevel", 290, "ui/button/round/grey");
  challenge->levelProgress = progress;

  challenge->star = StarGroup(b, top, "Star", {390, -80});

  engine::Button* home = b.ui.IconButton(top, "HomeBtn", "green", "home", {-430, 60}, 140);
  ui::OnClick(home, b.mc, [mc = b.mc] { mc->HomeBtnClick(true); });
  challenge->homeBtn = &home->gameObject();
  b.refs.challengeHomeButton = home;

  PauseButtons pause = BuildPauseButtons(b, top, {-430, -10});
  challenge->pause = pause.group;
  b.refs.challengePause = pause.toggle;
  b.refs.challengeMenuButton = pause.menu;

  // The hint while the level waits: just above the rocket, clear of the shield.
  engine::GameObject* guide = b.ui.Element(screens, "ChallengeGuide", {0, 40}, {820, 230});
  b.ui.PictureElement(guide, "Plate", "ui/toast", {0, 0}, {820, 230});
  b.ui.Label(guide, "Title", {0, 40}, {760, 80}, "GET READY!", 64, TextAnchor::kMiddleCenter,
             ui::kTextGold);
  b.ui.Label(guide, "Hint", {0, -40}, {760, 70}, "Drag the shield to start", 44);
  ui::KeepToBottom(guide);
  challenge->challengeGuide = guide;

  challenge->_challengeComplited = nullptr;  // set by the all-completed frame
  for (engine::GameObject* o :
       {progress, challenge->star, challenge->homeBtn, challenge->pause, guide}) {
    o->SetActive(false);
  }
  b.mc->challengeController = challenge;
}

}  // namespace scenes::main_scene
