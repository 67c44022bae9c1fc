/*
 * OnEnable only marks the list stale, and the next LateUpdate refreshes it once, however often it
 * was enabled in between.
 */
#include "screens/level_list.h"

#include "engine/game_object.h"
#include "game/level_controller.h"
#include "game/vantorel_utils.h"
#include "screens/level_button.h"

void LevelList::OnEnable() {
  stale_ = true;
}

void LevelList::LateUpdate() {
  if (!stale_) return;
  stale_ = false;
  Refresh();
}

void LevelList::Refresh() {
  const int reached = Vantorel::Utils::GetChallengeLevel();
  if (LevelController::GetUnlockLevel() < reached) LevelController::SetUnlockLevel(reached);
  for (size_t i = 0; i < buttons.size(); ++i) {
    LevelButton* button = buttons[i];
    if (!button) continue;
    button->UpdateLevelState();
    if (i < numbers.size() && numbers[i]) {
      // The highest open level counts as open: with unlockLvl 3, level 3 shows its number and 4
      // does not.
      numbers[i]->SetActive(button->level <= button->unlockLvl);
    }
  }
}
