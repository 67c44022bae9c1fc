// The game controller's track: the recycled tiles, dressed level by level,
// and the obstacle groups placed on them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/transform.h"
#include "game/main_controller.h"
#include "game/main_controller_shared.h"
#include "game/vantorel_utils.h"
#include "screens/challenge_controller.h"
#include "screens/classic_controller.h"
#include "track/back_item.h"
#include "track/const.h"
#include "track/obstacle_catalogue.h"
#include "track/obstacle_region.h"

using namespace main_controller_detail;

namespace {

constexpr int kSecondLevelColor = 2;
// Later levels draw their colour from 3 to 10.
constexpr int kRandomColorMin = 3;
constexpr int kRandomColorMaxExclusive = 11;
// Recycled tiles overlap the one below by this much.
constexpr float kTileOverlap = 10.0f;
// Base tiles; a taller screen gets more (MainController::TilesFor).
constexpr size_t kBaseTiles = 3;

}  // namespace

// ---- Track -----------------------------------------------------------------

engine::Vec2 MainController::ScreenSize() const {
  engine::GameObject* screen = backRegion ? backRegion->gameObject().parent() : nullptr;
  auto* rect = screen ? screen->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return {engine::kCanvasWidth, engine::kCanvasHeight};
  return rect->size();
}

BackItem* MainController::SpawnNewBackground(engine::Vec2 position) {
  if (!backPrefab || !backRegion) {
    engine::Log::Error("SpawnNewBackground: no tile template or track region");
    return nullptr;
  }
  engine::GameObject* made = scene().Instantiate(backPrefab, &backRegion->gameObject());
  BackItem* back = made ? made->GetComponent<BackItem>() : nullptr;
  if (!back) {
    engine::Log::Error("SpawnNewBackground: the tile template has no BackItem");
    return nullptr;
  }
  back->SetAnchoredPosition(position.x, position.y);
  back->transform().SetLocalScale({1, 1});
  back->onNewLevel = [this, back] {
    enteringBack_ = back;
    OnNewLevel();
    enteringBack_ = nullptr;
  };
  back->onPassLevel = [this] { OnPassLevel(); };
  return back;
}

void MainController::SetupBackground() {
  BackItem* home = SpawnNewBackground({0, 0});
  if (!home) return;
  home->SetUp(kHomeColor, kHomeStrip, true, true, 0, true);
  backs.push_back(home);
  lastBack = home;
  const float screenHeight = ScreenSize().y;
  for (int i = 0; i < 2; ++i) {
    const float y = lastBack->anchoredY() + (i == 0 ? screenHeight : Const::BACK_HEIGHT);
    BackItem* back = SpawnNewBackground({0, y});
    if (!back) return;
    back->SetUp(kFirstLevelColor, 0, i == 0, false, 1, i == 0);
    backs.push_back(back);
    lastBack = back;
  }
  colorIndex = kFirstLevelColor;
  AddTilesForScreen();
}

size_t MainController::TilesFor(float screenHeight) {
  // The moment a tile passes kRecycleBelowY (a long frame's scroll lower
  // still), the rest of the stack must reach above the top edge with room
  // for a group to be placed unseen.
  constexpr float kLongFrameScroll = BackItem::kScrollSpeed / 3;
  constexpr float kRoomAbove = 100;
  const float reach = screenHeight - BackItem::kRecycleBelowY + kLongFrameScroll + kRoomAbove;
  const float perTile = static_cast<float>(Const::BACK_HEIGHT) - kTileOverlap;
  return std::max(kBaseTiles, static_cast<size_t>(std::ceil(reach / perTile)));
}

void MainController::AddTilesForScreen() {
  if (backs.size() < kBaseTiles) return;
  const size_t wanted = TilesFor(ScreenSize().y);
  while (backs.size() < wanted) {
    // Parked as a plain level tile above the stack until a run dresses it.
    BackItem* back =
        SpawnNewBackground({0, lastBack->anchoredY() + Const::BACK_HEIGHT - kTileOverlap});
    if (!back) return;
    back->SetUp(kFirstLevelColor, 0, false, false, 1, false);
    backs.push_back(back);
    lastBack = back;
  }
}

void MainController::GrowTrackToScreen() {
  // A window made taller: in a run the new tile joins the top of the track
  // as the next recycled one would; otherwise it waits above until a run
  // dresses it.
  if (backs.size() < kBaseTiles || backs.size() >= TilesFor(ScreenSize().y)) return;
  if (!IsPlaying()) {
    AddTilesForScreen();
    return;
  }
  BackItem* back = SpawnNewBackground({0, lastBack->anchoredY()});
  if (!back) return;
  backs.push_back(back);
  MoveBackgroundToTop(back);
  back->transform().SetAsLastSibling();
}

void MainController::DressTilesAbove() {
  if (backs.size() <= kBaseTiles) return;
  // Each takes its place on top of the one before, as a recycled tile would.
  lastBack = backs[kBaseTiles - 1];
  for (size_t i = kBaseTiles; i < backs.size(); ++i) {
    MoveBackgroundToTop(backs[i]);
    backs[i]->transform().SetAsLastSibling();
  }
}

void MainController::MoveBackgroundToTop(BackItem* back) {
  // Tiles scroll in their own updates, in no set order: measured from where
  // the top tile stands after this frame's scroll, the two stay exactly 1240
  // apart however long the frame was.
  back->SetAnchoredPosition(
      0, lastBack->anchoredYAfterThisFrame() + Const::BACK_HEIGHT - kTileOverlap);
  const int previous = colorIndex;
  lastBack = back;
  if (backCount == 0) {
    ++spawnLevel;
    newLevel = true;
    colorIndex = spawnLevel == 2 ? kSecondLevelColor
                                 : engine().random.Range(kRandomColorMin, kRandomColorMaxExclusive);
    int index = -1;
    back->obstacleIndex = -1;
    if (IsClassicMode()) {
      index = RandomObstacleIndex();
    } else if (challengeController) {
      const std::vector<int>& list = challengeController->listObstacles;
      if (spawnLevel >= 1 && spawnLevel <= static_cast<int>(list.size())) {
        index = list[static_cast<size_t>(spawnLevel - 1)] - 1;
      }
    }
    if (index >= 0) {
      SpawnNewObstacle(index, engine::Vec2{0.0f, back->anchoredY()} / kTrackUnitsPerRegionUnit);
      back->obstacleIndex = index;
    }
  } else {
    newLevel = false;
  }
  backCount = (backCount + 1) % 2;
  back->SetUp(colorIndex, previous, colorIndex != previous, false, spawnLevel, newLevel);
}

void MainController::ResetBackground(int startLevel) {
  if (backs.size() < 3) return;
  for (BackItem* back : backs) back->obstacleIndex = -1;
  backs[0]->SetAnchoredPosition(0, 0);
  backs[0]->SetUp(kHomeColor, kHomeStrip, true, true, 0, true);
  const float screenHeight = ScreenSize().y;
  for (size_t i = 0; i < 2; ++i) {
    BackItem* back = backs[i + 1];
    const float y = backs[i]->anchoredY() + (i == 0 ? screenHeight : Const::BACK_HEIGHT);
    back->SetAnchoredPosition(0, y);
    back->SetUp(kFirstLevelColor, 0, i == 0, false, startLevel, i == 0);
    back->transform().SetAsLastSibling();
    lastBack = back;
  }
  for (size_t i = kBaseTiles; i < backs.size(); ++i) {
    BackItem* back = backs[i];
    back->obstacleIndex = -1;
    back->SetAnchoredPosition(0, lastBack->anchoredY() + Const::BACK_HEIGHT - kTileOverlap);
    back->SetUp(kFirstLevelColor, 0, false, false, startLevel, false);
    back->transform().SetAsLastSibling();
    lastBack = back;
  }
  colorIndex = kFirstLevelColor;
  backCount = 0;
  AddTilesForScreen();
}

void MainController::OnNewLevel() {
  ++currentLevel;
  if (IsClassicMode()) {
    if (classicController) classicController->UpdateLevel(currentLevel);
  } else if (challengeController) {
    challengeController->UpdateNewLevel(lastBack,
                                        static_cast<float>(currentLevel - 1) * kLevelLength);
  }
  // Remember the group of the level just entered, for a restart of it. The
  // entering tile knows its own group: "the group placed last" is not always
  // it, because the screen-high home tile is recycled (placing the next
  // level's group) just before the first level tile reports.
  savedObstacleIndex = enteringBack_ && enteringBack_->obstacleIndex >= 0
                           ? enteringBack_->obstacleIndex
                           : lastObstacleIndex;
}

void MainController::OnPassLevel() {
  ++passedLevel;
  if (IsClassicMode() || !challengeController) return;
  if (passedLevel == static_cast<int>(challengeController->listObstacles.size())) {
    SetState(GameState::COMPLETED);
    challengeController->ShowLevelComplete(true);
    UpdateUI();
  }
}

// ---- Obstacles -------------------------------------------------------------

int MainController::RandomObstacleIndex() {
  return engine().random.Range(0, static_cast<int>(obstaclePrefabs.size()));
}

void MainController::SpawnFirstGroup(int index) {
  if (backs.size() < 2) {
    engine::Log::Error("No track to place the first obstacle group on");
    return;
  }
  const float y = backs[1]->anchoredY();
  SpawnNewObstacle(index, engine::Vec2{0.0f, y} / kTrackUnitsPerRegionUnit);
  backs[1]->obstacleIndex = index;
}

void MainController::SpawnNewObstacle(int index, engine::Vec2 localPos) {
  if (index < 0 || static_cast<size_t>(index) >= obstaclePrefabs.size() || !spawnRegion) {
    engine::Log::Error("SpawnNewObstacle: no group {} in a catalogue of {}", index,
                       obstaclePrefabs.size());
    return;
  }
  lastObstacleIndex = index;
  SpawnObstacleGroup(scene(), obstaclePrefabs[static_cast<size_t>(index)], *spawnRegion, localPos);
}

void MainController::ClearObstacle() {
  if (spawnRegion) ::ClearObstacle(*spawnRegion);
}

void MainController::SlowObstacle() {
  if (spawnRegion) ::SlowObstacle(*spawnRegion);
}

bool MainController::LoadAllObstacles() {
  try {
    ObstacleCatalogue catalogue = ::LoadAllObstacles(engine().resources, "GroupObstacles");
    obstaclePrefabs = catalogue.templates();
    return true;
  } catch (const ObstacleCatalogueError& e) {
    engine::Log::Error("LoadAllObstacles: {}", e.what());
    return false;
  }
}
