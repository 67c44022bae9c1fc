/*
 * Awake draws the label once before it subscribes, as the event reports only later changes;
 * OnDestroy disconnects because the handler captures `this`.
 */
#include "screens/currency_ballance.h"

#include <string>

#include "engine/game_object.h"
#include "engine/render/text.h"
#include "wallet/currency_controller.h"

void CurrencyBallance::Awake() {
  text_ = gameObject().GetComponent<engine::Text>();
  Show();
  balanceChanged_ = CurrencyController::onBalanceChanged.Connect([this] { Show(); });
}

void CurrencyBallance::OnDestroy() {
  balanceChanged_.Disconnect();
}

void CurrencyBallance::Show() {
  if (text_) text_->text = std::to_string(CurrencyController::GetBalance());
}
