/*
 * Dresses a track tile, scrolls it and turns its height into events. SetUp gives the tile its
 * pictures and role and clears its report flags; Update then moves it down while a run is playing
 * and compares its height with the thresholds. The role decides the report: a level's first tile
 * announces the new level, another track tile announces a pass, and the home tile announces
 * neither. Below the lowest threshold the controller is asked to move the tile, and the cycle
 * starts over.
 */
#include "track/back_item.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "track/const.h"

namespace {

// The screen-sized element is the tile's grandparent (tile -> track region -> screen).
engine::Vec2 ScreenSize(const engine::GameObject& tile) {
  engine::GameObject* region = tile.parent();
  engine::GameObject* screen = region ? region->parent() : nullptr;
  auto* screenRect = screen ? screen->GetComponent<engine::RectTransform>() : nullptr;
  // A break anywhere in the parent chain falls back to the canvas size, so a tile outside the
  // usual hierarchy still gets a size.
  if (!screenRect) return {engine::kCanvasWidth, engine::kCanvasHeight};
  return screenRect->size();
}

std::shared_ptr<engine::Sprite> At(const BackItem::Sprites& sprites, int index) {
  // A bad index clears the picture and logs an error instead of reading outside the list.
  if (index < 0 || static_cast<size_t>(index) >= sprites.size()) {
    engine::Log::Error("BackItem: no picture {} (have {})", index, sprites.size());
    return nullptr;
  }
  return sprites[static_cast<size_t>(index)];
}

}  // namespace

void BackItem::Awake() {
  rect = gameObject().GetComponent<engine::RectTransform>();
  image = gameObject().GetComponent<engine::Image>();
}

float BackItem::anchoredY() const {
  return rect ? rect->anchoredPosition.y : 0.0f;
}

// Gives callers the same answer whether they run before or after this tile's Update. At y 510 with
// a 0.02 s frame, it returns 505.2 before the scroll; afterwards the frame numbers match and
// anchoredY is already 505.2.
float BackItem::anchoredYAfterThisFrame() const {
  const bool stillToScroll = MainController::IsPlaying() && scrolledFrame_ != time().frameCount;
  return anchoredY() - (stillToScroll ? kScrollSpeed * time().deltaTime : 0.0f);
}

void BackItem::SetAnchoredPosition(float x, float y) {
  if (rect) rect->anchoredPosition = {x, y};
}

void BackItem::SetUp(int colorIndex, int botIndex, bool showBottom, bool isHome, int level,
                     bool _newlevel) {
  // A tile is reused, so without this reset it would report only in its first use.
  newLevelFired = false;
  passLevelFired = false;

  const engine::Vec2 screen = ScreenSize(gameObject());
  if (image) image->sprite = At(backSprites, colorIndex);
  if (rect)
    rect->sizeDelta = {screen.x, isHome ? screen.y : static_cast<float>(Const::BACK_HEIGHT)};

  if (bottomImage) {
    std::shared_ptr<engine::Sprite> strip = At(botSprites, botIndex);
    bottomImage->sprite = strip;
    bottomImage->gameObject().SetActive(showBottom);
    if (auto* stripRect = bottomImage->gameObject().GetComponent<engine::RectTransform>()) {
      // A strip 1.2 units high becomes 60 high on the tile; a missing picture gives 0.
      const float height = strip ? strip->worldSize().y * kStripHeightScale : 0.0f;
      stripRect->sizeDelta = {screen.x, height};
    }
  }

  if (levelText) levelText->text = std::to_string(level);

  isHomeBack = isHome;
  isFirstBack = _newlevel && !isHome;
  _isFirstBack = showBottom && !isHome;
  // Challenge mode hides the number even on a level's first tile. Relies on isFirstBack having
  // been set just above.
  EnableLevelText(Vantorel::Utils::GetGameMode() != Vantorel::Utils::CHALLENGE_MODE && isFirstBack);
  engine::Log::Debug("BackItem isFirstBack {}", isFirstBack);
}

void BackItem::KeepArtReady(engine::Renderer& renderer, int colorIndex, int botIndex) const {
  renderer.ShowSoon(At(backSprites, colorIndex));
  renderer.ShowSoon(At(botSprites, botIndex));
}

void BackItem::EnableLevelText(bool isShow) {
  if (levelText) levelText->gameObject().SetActive(isShow);
}

void BackItem::Update() {
  if (!rect) return;
  if (MainController::IsPlaying()) {
    rect->anchoredPosition.y -= kScrollSpeed * time().deltaTime;
    // Marks this frame's scroll as done, so anchoredYAfterThisFrame does not subtract it twice.
    scrolledFrame_ = time().frameCount;
  }
  const float y = rect->anchoredPosition.y;

  if (!newLevelFired && isFirstBack && y < kNewLevelBelowY) {
    ++count;
    engine::Log::Debug("BackItem new level count {}", count);
    // Set before the callback, so if the callback sets this tile up again, the cleared flag
    // survives.
    newLevelFired = true;
    if (onNewLevel) onNewLevel();
  }

  // A tile reports a pass when it ends a level. Keying this on the strip
  // instead would let a level's first tile count as a pass whenever its colour
  // happens to repeat the previous level's, finishing a challenge one group
  // early.
  if (!passLevelFired && !isFirstBack && !isHomeBack && y < kPassLevelBelowY) {
    passLevelFired = true;
    if (onPassLevel) onPassLevel();
  }

  // Reads the height afresh instead of using `y`, because the callbacks above may have moved the
  // tile. Without a controller the tile just keeps scrolling down.
  if (rect->anchoredPosition.y < kRecycleBelowY && MainController::instance) {
    MainController::instance->MoveBackgroundToTop(this);
    transform().SetAsLastSibling();
  }
}
