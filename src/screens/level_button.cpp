/*
 * Compares the button's place in its list with the unlock level, both to choose the picture and to
 * decide whether a click counts.
 */
#include "screens/level_button.h"

#include "engine/game_object.h"
#include "engine/render/image.h"
#include "engine/transform.h"
#include "framework/audio/sound.h"
#include "game/level_controller.h"
#include "game/vantorel_utils.h"

void LevelButton::Awake() {
  image = gameObject().GetComponent<engine::Image>();
  // Sibling indices start at 0. With unlock level 5, index 3 is passed, index 4 current and index
  // 5 locked.
  level = transform().siblingIndex() + 1;
  UpdateLevelState();
}

void LevelButton::UpdateLevelState() {
  unlockLvl = LevelController::GetUnlockLevel();
  if (!image) return;
  if (level > unlockLvl) {
    image->sprite = lockSprite;
  } else if (level == unlockLvl) {
    image->sprite = currentSprite;
  } else {
    image->sprite = passSprite;
  }
}

void LevelButton::OnClick() {
  if (level > unlockLvl) return;
  Sound::PlayDefaultClick();
  Vantorel::Utils::SetGameMode(Vantorel::Utils::CHALLENGE_MODE);
  LevelController::SetCurrentLevel(level);
}
