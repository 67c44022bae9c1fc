#include "player/fire_rocket_controller.h"

#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"

void FireRocketController::Awake() {
  curSprite = gameObject().GetComponent<engine::SpriteRenderer>();
  isShowFire = true;
}

void FireRocketController::Update() {
  if (!isShowFire || !curSprite || sprites.empty()) return;
  const int last = static_cast<int>(sprites.size()) - 1;
  // The list may have been replaced by a shorter one since the last frame.
  if (curId < 0 || curId > last) curId = 0;
  curSprite->sprite = sprites[static_cast<size_t>(curId)];
  curId = curId == last ? 0 : curId + 1;
}
