/*
 * Checks the row late in each frame and flips it only when it is wrong: active with the game over,
 * or hidden without.
 */
#include "scenes/main/home_top_row.h"

#include "engine/game_object.h"
#include "game/main_controller.h"

namespace scenes {

void HomeTopRow::LateUpdate() {
  if (!row) return;
  const bool gameOver = MainController::gameState == MainController::GameState::GAME_OVER;
  if (row->activeSelf() == gameOver) row->SetActive(!gameOver);
}

}  // namespace scenes
