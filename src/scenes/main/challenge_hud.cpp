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
#include "screens/level_button.h"
#include "screens/level_list.h"
#include "track/const.h"

namespace scenes::main_scene {

using engine::TextAnchor;

namespace {

engine::Text* LevelBadge(Build& b, engine::GameObject* parent, const char* name, float x,
                         const char* sprite) {
  engine::GameObject* badge = b.ui.Element(parent, name, {x, 0}, {130, 130});
  b.ui.Picture(badge, sprite)->raycastTarget = false;
  return b.ui.Label(badge, "Number", {0, 4}, {130, 110}, "1", 56);
}

/// The list of the played levels above the hint, ten to a row: passed,
/// current and locked at a glance while the level waits for its first drag.
void BuildLevelList(Build& b, engine::GameObject* guide) {
  constexpr int kColumns = 10;
  constexpr int kLevels = static_cast<int>(Const::Levels.size()) - 1;
  constexpr int kRows = (kLevels + kColumns - 1) / kColumns;
  constexpr float kCell = 78, kBadge = 72;
  engine::GameObject* panel =
      b.ui.Element(guide, "LevelList", {0, 358}, {kColumns * kCell + 60, kRows * kCell + 80});
  b.ui.Picture(panel, "ui/toast")->raycastTarget = false;
  b.ui.Label(panel, "Title", {0, kRows * kCell / 2 + 6}, {600, 60}, "LEVELS", 42,
             TextAnchor::kMiddleCenter, ui::kTextGold);
  // The buttons are the only children of the grid, so a button's place
  // among its siblings is its level.
  engine::GameObject* grid =
      b.ui.Element(panel, "Levels", {0, -20}, {kColumns * kCell, kRows * kCell});
  auto* list = grid->AddComponent<LevelList>();
  for (int i = 0; i < kLevels; ++i) {
    const int row = i / kColumns, column = i % kColumns;
    const engine::Vec2 at{(column - (kColumns - 1) / 2.0f) * kCell,
                          ((kRows - 1) / 2.0f - row) * kCell};
    const std::string level = std::to_string(i + 1);
    engine::GameObject* cell = b.ui.Element(grid, "Level " + level, at, {kBadge, kBadge});
    b.ui.Picture(cell, "ui/level/locked");
    auto* button = cell->AddComponent<engine::Button>();
    auto* levelButton = cell->AddComponent<LevelButton>();
    levelButton->lockSprite = b.Sprite("ui/level/locked");
    levelButton->currentSprite = b.Sprite("ui/level/current");
    levelButton->passSprite = b.Sprite("ui/level/passed");
    ui::OnClick(button, [levelButton] { levelButton->OnClick(); });
    engine::Text* number = b.ui.Label(cell, "Number", {0, 4}, {kBadge, kBadge}, level, 30);
    list->buttons.push_back(levelButton);
    list->numbers.push_back(&number->gameObject());
  }
  b.refs.levelList = list;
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
  BuildPausedCue(b, screens, pause.toggle);

  // The hint while the level waits: just above the rocket, clear of the shield.
  engine::GameObject* guide = b.ui.Element(screens, "ChallengeGuide", {0, 40}, {820, 230});
  b.ui.PictureElement(guide, "Plate", "ui/toast", {0, 0}, {820, 230});
  b.ui.Label(guide, "Title", {0, 40}, {760, 80}, "GET READY!", 64, TextAnchor::kMiddleCenter,
             ui::kTextGold);
  b.ui.Label(guide, "Hint", {0, -40}, {760, 70}, "Drag the shield to start", 44);
  ui::KeepToBottom(guide);
  challenge->challengeGuide = guide;
  BuildLevelList(b, guide);

  challenge->_challengeComplited = nullptr;  // set by the all-completed frame
  for (engine::GameObject* o :
       {progress, challenge->star, challenge->homeBtn, challenge->pause, guide}) {
    o->SetActive(false);
  }
  b.mc->challengeController = challenge;
}

}  // namespace scenes::main_scene
