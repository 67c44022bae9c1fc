/*
 * Collects the PIN digit by digit, mirrors each change to the view and hands the finished PIN to
 * the shop controller. The shop controller answers through SetErrorLabel or SetSuccesLabel, and
 * both lower the sending guard and empty the PIN.
 */
#include "wallet/pin_tallyvo_controller.h"

#include "engine/engine.h"
#include "wallet/pin_tallyvo_view.h"
#include "wallet/tallyvo_shop_controller.h"

// The length is checked before appending: with three digits a fourth is taken, with four the call
// does nothing. The limit relies on callers passing one digit at a time.
void PinTallyvoController::SetPinValue(const std::string& _value) {
  if (static_cast<int>(pinValue.size()) >= kMaxDigits) return;
  pinValue += _value;
  if (pinView) pinView->AddPinInputFieldText(pinValue);
}

void PinTallyvoController::RemoveLastDigit() {
  if (pinValue.empty()) return;
  pinValue.pop_back();
  if (pinView) pinView->AddPinInputFieldText(pinValue);
}

void PinTallyvoController::SendAccessReuestOnEchangeMoney() {
  if (pinValue.empty() || sending_ || !_shopController) return;
  SetSending(true);
  // The answer may come at once (a request that cannot start), so the guard is
  // up before the request goes.
  _shopController->SendRequestOnExchangeMoney(pinValue);
}

void PinTallyvoController::SetErrorLabel(const std::string& _error) {
  SetSending(false);
  // The longer explanation appears only when the text equals kInvalidPin exactly; other errors
  // show with an empty description.
  const std::string description = _error == kInvalidPin ? kInvalidPinExplanation : "";
  if (pinView) pinView->SetErrorLabel(_error, description);
  ClearPin();
}

void PinTallyvoController::SetSuccesLabel(const std::string& /*str*/) {
  SetSending(false);
  ClearPin();
}

void PinTallyvoController::ClearPin() {
  pinValue.clear();
  if (pinView) pinView->AddPinInputFieldText("");
}

void PinTallyvoController::DownloadApp() {
  engine().app.OpenURL(storePage);
}

void PinTallyvoController::SetSending(bool sending) {
  sending_ = sending;
  if (pinView) pinView->ShowSending(sending);
}
