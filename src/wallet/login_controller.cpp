/*
 * Sets one prompt object from the wallet client's token check, on each enable and again on start.
 */
#include "wallet/login_controller.h"

#include "engine/game_object.h"
#include "wallet/api_manager.h"

LoginController* LoginController::Instance = nullptr;

void LoginController::Awake() {
  Instance = this;
}

void LoginController::OnDestroy() {
  // A newer instance may already hold the pointer.
  if (Instance == this) Instance = nullptr;
}

void LoginController::OnEnable() {
  ShowPromptIfSignedOut();
}

void LoginController::Start() {
  ShowPromptIfSignedOut();
}

void LoginController::ShowPromptIfSignedOut() {
  if (!_login) return;
  wallet::APIManager* api = wallet::APIManager::Instance();
  // No wallet client counts as signed out.
  _login->SetActive(!(api && api->CheckAccessToken()));
}

void LoginController::SetLoginStatus() {
  if (_login) _login->SetActive(false);
}
