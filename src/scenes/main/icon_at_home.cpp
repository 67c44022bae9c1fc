/*
 * Checked late in each frame, this only ever turns the icon on, in START and LOADED; hiding it is
 * left to other code.
 */
#include "scenes/main/icon_at_home.h"

#include "engine/game_object.h"
#include "game/main_controller.h"

namespace scenes {

void IconAtHome::LateUpdate() {
  using State = MainController::GameState;
  const State s = MainController::gameState;
  if (icon && !icon->activeSelf() && (s == State::START || s == State::LOADED)) {
    icon->SetActive(true);
  }
}

}  // namespace scenes
