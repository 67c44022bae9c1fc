#include "game/main_controller.h"

MainController::GameState MainController::gameState = MainController::GameState::START;
MainController::GameState MainController::lastState = MainController::GameState::START;
MainController* MainController::instance = nullptr;

void MainController::SetState(GameState state) {
  lastState = gameState;
  gameState = state;
}

void MainController::Awake() {
  instance = this;
}

void MainController::OnDestroy() {
  if (instance == this) instance = nullptr;
}
