/*
 * Sits between the sign-in panel and the wallet client: empty entries are turned away here, the
 * rest are sent, and the answers come back through callbacks. Each request takes the next serial
 * of its kind, and its callbacks act only while that serial is still the newest. A successful
 * sign-in hides the panel and hands over to the shop controller; the other answers end as text on
 * the panel.
 */
#include "wallet/login_tallyvo_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/outside_text.h"
#include "wallet/api_manager.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/tallyvo_shop_controller.h"

void LoginTallyvoController::SendRequestForLogin(const std::string& _email,
                                                 const std::string& _pass) {
  if (!loginview) return;
  if (_email.empty() || _pass.empty()) {
    loginview->IncorrectData(kIncorrectLogin);
    return;
  }
  // Takes the previous refusal off the panel, so it does not stand there while the new request is
  // on its way.
  loginview->IncorrectData("");
  wallet::APIManager* api = wallet::APIManager::Instance();
  if (!api) {
    FailLoginCallback(wallet::APIManager::kUnavailableText);
    return;
  }
  // Sign-in and reset count separately, so a reset request does not drop a sign-in answer. After
  // two presses the requests carry 1 and 2; when the first answers, loginSerial_ is 2 and the
  // answer is ignored.
  const int serial = ++loginSerial_;
  // The answer may come after this object is gone, so each callback tests self before it reads a
  // member.
  engine::Ref<LoginTallyvoController> self(this);
  api->SendLoginRequest(
      _email, _pass,
      [self, serial](const std::string& s) {
        if (self && serial == self->loginSerial_) self->SuccessLoginCallback(s);
      },
      [self, serial](const std::string& e) {
        if (self && serial == self->loginSerial_) self->FailLoginCallback(e);
      },
      // An older answer the panel no longer shows must not sign in either.
      [self, serial] { return self && serial == self->loginSerial_; });
}

void LoginTallyvoController::SuccessLoginCallback(const std::string& succ) {
  engine::Log::Debug("{}", engine::LogSafe(succ));
  // An answer that comes after the player closed the panel signs in, but
  // opens nothing over whatever the player has gone on to.
  const bool panelShown = loginview && loginview->gameObject().activeInHierarchy();
  // Hidden only after panelShown has been read, which would otherwise be false every time.
  if (loginview) loginview->VisibleState(false);
  if (!shopController) return;
  if (panelShown) {
    shopController->CheckOnSetVisiblePinView();
  } else if (shopController->_logo_DB) {
    shopController->_logo_DB->SetActive(false);
  }
}

void LoginTallyvoController::FailLoginCallback(const std::string& er) {
  engine::Log::Debug("{}", engine::LogSafe(er));
  if (loginview) loginview->IncorrectData(er);
}

void LoginTallyvoController::SendRequestForForgot(const std::string& _email) {
  if (!loginview) return;
  if (_email.empty()) {
    loginview->IncorrectForgot(kIncorrectEmail);
    return;
  }
  wallet::APIManager* api = wallet::APIManager::Instance();
  if (!api) {
    FailForgotCallback(wallet::APIManager::kUnavailableText);
    return;
  }
  const int serial = ++forgotSerial_;
  engine::Ref<LoginTallyvoController> self(this);
  api->SendForgotRequest(
      _email,
      [self, serial](const std::string& s) {
        if (self && serial == self->forgotSerial_) self->SuccessForgotCallback(s);
      },
      [self, serial](const std::string& e) {
        if (self && serial == self->forgotSerial_) self->FailForgotCallback(e);
      });
}

void LoginTallyvoController::SuccessForgotCallback(const std::string& s) {
  if (loginview) loginview->SuccessForgot(s);
}

void LoginTallyvoController::FailForgotCallback(const std::string& er) {
  if (loginview) loginview->IncorrectForgot(er);
}

void LoginTallyvoController::DownloadApp() {
  engine().app.OpenURL(storePage);
}
