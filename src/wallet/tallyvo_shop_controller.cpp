#include "wallet/tallyvo_shop_controller.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/core/timer.h"
#include "framework/toast/toast.h"
#include "wallet/api_manager.h"
#include "wallet/currency_controller.h"
#include "wallet/exchange_desk.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/pin_tallyvo_controller.h"
#include "wallet/stars_bay_manager.h"
#include "wallet/tallyvo_shop_view.h"

engine::Event<int> TallyvoShopController::SuccesfulExchange;
int TallyvoShopController::acceptedTotal = 0;

bool TallyvoShopController::CheckAccessToken() {
  wallet::APIManager* api = wallet::APIManager::Instance();
  return api && api->CheckAccessToken();
}

void TallyvoShopController::ShowLogin() {
  if (_shopView && _shopView->loginPanel) _shopView->loginPanel->VisibleState(true);
}

void TallyvoShopController::Start() {
  wallet::APIManager* api = wallet::APIManager::Instance();
  wallet::ExchangeDesk* desk = api ? api->exchanges : nullptr;
  if (!desk) return;
  // Taken only when shown: a scene gone before then leaves the note for the
  // next one.
  Timer::Schedule(this, kUnfinishedDelaySeconds, [desk] {
    if (!Toast::instance) return;
    if (const int unfinished = desk->TakeUnfinished()) {
      Toast::instance->ShowMessage(wallet::ExchangeDesk::UnfinishedText(unfinished),
                                   kUnfinishedToastSeconds);
    }
  });
}

void TallyvoShopController::StartExChange(int amount) {
  // One exchange at a time: the first one's answer would close a second
  // panel and forget its amount.
  wallet::APIManager* api = wallet::APIManager::Instance();
  if (api && api->exchanges && api->exchanges->busy()) {
    if (Toast::instance) {
      Toast::instance->ShowMessage(wallet::ExchangeDesk::kBusyText, kToastSeconds);
    }
    return;
  }
  // Said before the PIN is typed; the desk checks again before it sends.
  if (!CurrencyController::CanHold(StarsBayManager::StarsFor(amount))) {
    if (Toast::instance) {
      Toast::instance->ShowMessage(wallet::ExchangeDesk::kBalanceFullText, kToastSeconds);
    }
    return;
  }
  exchangeValue = amount;
  if (CheckAccessToken()) {
    if (_shopView) _shopView->SetActivePinPanel(true);
  } else {
    ShowLogin();
  }
}

// A sign-in without a purchase: zeroing the amount keeps an abandoned exchange from opening the
// PIN panel afterwards.
void TallyvoShopController::CheckOnLogin() {
  exchangeValue = 0;
  if (!CheckAccessToken()) ShowLogin();
}

void TallyvoShopController::CheckOnSetVisiblePinView() {
  if (_logo_DB) _logo_DB->SetActive(false);
  if (storeScreen && !storeScreen->activeInHierarchy()) return;
  if (exchangeValue >= 1 && _shopView) _shopView->SetActivePinPanel(true);
}

void TallyvoShopController::SendRequestOnExchangeMoney(const std::string& pin) {
  wallet::APIManager* api = wallet::APIManager::Instance();
  if (!api) {
    FailCallback(wallet::APIManager::kUnavailableText);
    return;
  }
  engine::Ref<TallyvoShopController> self(this);
  // The amount is the one the PIN was typed for, whatever a later button sets.
  const int amount = exchangeValue;
  api->SendExchangeRequest(
      amount, pin,
      [self, amount](const std::string& s) {
        if (!self) return;
        // Puts back the amount that was sent, because SuccessCallback raises the event with
        // exchangeValue. If 250 was sent and a button has since set 50, listeners still receive
        // 250.
        self->exchangeValue = amount;
        self->SuccessCallback(s);
      },
      [self](const std::string& e) {
        if (self) self->FailCallback(e);
      });
}

void TallyvoShopController::SuccessCallback(const std::string& succ) {
  engine::Log::Debug("{}", succ);
  if (pinController) pinController->SetSuccesLabel(succ);
  // The star grant listens here and has written the stars to disk before the
  // panel closes.
  SuccesfulExchange.Invoke(exchangeValue);
  if (_shopView) _shopView->SetActivePinPanel(false);
  exchangeValue = 0;
}

void TallyvoShopController::FailCallback(const std::string& er) {
  engine::Log::Debug("{}", er);
  if (pinController) pinController->SetErrorLabel(er);
  // The client clears a sign-in the service ended: ask for a new one, and
  // the exchange goes on to the PIN once it is made.
  if (!CheckAccessToken() && exchangeValue >= 1 && _shopView && _shopView->loginPanel) {
    _shopView->SetActivePinPanel(false);
    ShowLogin();
    _shopView->loginPanel->IncorrectData(er);
  }
}
