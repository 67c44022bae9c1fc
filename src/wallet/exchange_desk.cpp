#include "wallet/exchange_desk.h"

#include <algorithm>
#include <optional>

#include "engine/log.h"
#include "framework/prefs/cprefs.h"
#include "wallet/currency_controller.h"
#include "wallet/stars_bay_manager.h"
#include "wallet/tallyvo_shop_controller.h"

namespace wallet {

namespace {

const CurrencyController::Changes& ClearNote() {
  static const CurrencyController::Changes changes{
      {ExchangeDesk::kPendingExchangeKey, std::nullopt}};
  return changes;
}

}  // namespace

ExchangeDesk::ExchangeDesk(engine::Engine& engine, platform::HttpClient& http)
    : engine_(engine), http_(http) {}

void ExchangeDesk::ReadLeftNote() {
  if (noteRead_) return;
  noteRead_ = true;
  unfinished_ = CPrefs::GetInt(kPendingExchangeKey, 0);
  if (unfinished_ != 0) {
    engine::Log::Error("wallet: an exchange of {} was sent by the last run and never answered",
                       unfinished_);
  }
}

ExchangeDesk::~ExchangeDesk() = default;

std::string ExchangeDesk::Send(int amount, const std::string& url,
                               const platform::HttpFormFields& fields,
                               const platform::HttpHeaders& headers, Answer answer) {
  if (busy()) return kBusyText;
  ReadLeftNote();
  // Stars the balance cannot hold would be lost once the money has gone.
  if (!CurrencyController::CanHold(StarsBayManager::StarsFor(amount))) return kBalanceFullText;
  // The note is on disk before the request leaves: a process that dies
  // before the answer leaves it for the next start to find.
  if (!CPrefs::Apply({{kPendingExchangeKey, amount}})) {
    engine::Log::Error("wallet: the exchange note could not be stored; sending all the same");
  }
  amount_ = amount;
  answer_ = std::move(answer);
  sentAt_ = engine_.frameClock().NowSeconds();
  request_ = http_.PostForm(url, fields, headers);
  return {};
}

void ExchangeDesk::PollEvents(engine::Engine& /*engine*/) {
  if (request_ && request_->done()) Settle();
}

double ExchangeDesk::DeadlineSeconds() const {
  const int own = http_.options().requestTimeoutSeconds;
  return own > 0 ? own : kFallbackDeadlineSeconds;
}

void ExchangeDesk::FinishInFlight() {
  if (!request_) return;
#ifdef __EMSCRIPTEN__
  // A page cannot wait: its fetches answer only between frames. The note
  // stays, and the next start asks the player to check the wallet.
  engine::Log::Error("wallet: closing with the exchange of {} unanswered", amount_);
  return;
#endif
  engine::Log::Debug("wallet: waiting for the exchange on its way before closing");
  while (!request_->done()) {
    const double left = DeadlineSeconds() - (engine_.frameClock().NowSeconds() - sentAt_);
    if (left <= 0) break;
    http_.Poll();
    if (!request_->done()) http_.WaitForActivity(static_cast<int>(std::min(50.0, left * 1000) + 1));
  }
  if (request_->done()) {
    Settle();
    return;
  }
  // No answer in time: the note stays, and the next start asks the player
  // to check the wallet.
  engine::Log::Error("wallet: no answer to the exchange of {} before closing", amount_);
  request_.reset();
  answer_ = nullptr;
}

void ExchangeDesk::Settle() {
  std::shared_ptr<platform::HttpRequest> request = std::move(request_);
  Answer answer = std::move(answer_);
  request_.reset();
  answer_ = nullptr;
  // An accepted status means the service took the money, whatever became of
  // the body.
  const bool accepted = request->status() >= 200 && request->status() < 300;
  const int stars = accepted ? StarsBayManager::StarsFor(amount_) : 0;
  if (accepted) ++TallyvoShopController::acceptedTotal;
  if (stars > 0) {
    if (!CurrencyController::CreditBalance(stars, ClearNote())) {
      engine::Log::Error("wallet: the stars of an exchange could not be stored yet");
    }
    StarsBayManager::starsCreditedTotal += stars;
  } else {
    CPrefs::Apply(ClearNote());
  }
  if (answer) answer(*request);
}

int ExchangeDesk::TakeUnfinished() {
  ReadLeftNote();
  const int amount = unfinished_;
  unfinished_ = 0;
  // An exchange sent since owns the note now.
  if (amount != 0 && !busy()) CPrefs::Apply(ClearNote());
  return amount;
}

std::string ExchangeDesk::UnfinishedText(int amount) {
  return "An exchange of " + std::to_string(amount) +
         " may not have completed. Please check your Tallyvo wallet.";
}

}  // namespace wallet
