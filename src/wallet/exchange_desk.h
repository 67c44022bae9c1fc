#pragma once
// Keeps a wallet exchange for the whole life of the process: the request on
// its way, the stored note that it was sent, and the stars it buys. A screen
// hands the exchange over and may be gone (a scene change, a quit) by the
// time the service answers: an exchange the service accepted is credited
// exactly once all the same, and the note leaves the settings store in the
// same transaction as the credit. A note still there at the next start means
// the process ended before the answer came; the player is told once.
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/http/http_client.h"

namespace wallet {

class ExchangeDesk final : public engine::EngineSystem {
 public:
  /// Stored while an exchange is on its way: its amount.
  static constexpr const char* kPendingExchangeKey = "wallet_exchange_pending";
  /// How long a quit waits for an answer when the HTTP client sets no
  /// deadline of its own.
  static constexpr double kFallbackDeadlineSeconds = 60.0;

  static constexpr const char* kBusyText =
      "Your last exchange is still on its way. Please wait for its answer.";
  static constexpr const char* kBalanceFullText =
      "Your star balance is full: it cannot take the stars of this exchange.";

  /// Called on the main thread with the finished request.
  using Answer = std::function<void(const platform::HttpRequest&)>;

  /// `http` must outlive the desk. The note a process that ended
  /// mid-exchange left behind is read from the settings on first use.
  ExchangeDesk(engine::Engine& engine, platform::HttpClient& http);
  ~ExchangeDesk() override;
  ExchangeDesk(const ExchangeDesk&) = delete;
  ExchangeDesk& operator=(const ExchangeDesk&) = delete;

  /// Stores the note and sends the exchange of `amount`. Returns an empty
  /// text when it went out, otherwise why not (one is on its way already;
  /// the balance cannot hold its stars), and then nothing was sent.
  std::string Send(int amount, const std::string& url, const platform::HttpFormFields& fields,
                   const platform::HttpHeaders& headers, Answer answer);

  /// An exchange has been sent and its answer has not come yet.
  bool busy() const { return request_ != nullptr; }
  /// The amount of the exchange on its way; 0 when none is.
  int amountInFlight() const { return busy() ? amount_ : 0; }

  /// Waits, outside the frames, for the exchange on its way (up to the
  /// request's deadline) and settles it: the quit path calls it before the
  /// services close.
  void FinishInFlight();

  /// The amount of an exchange a previous run sent without hearing its
  /// answer, once: later calls answer 0. Its note is cleared.
  int TakeUnfinished();
  /// The message that tells the player about it.
  static std::string UnfinishedText(int amount);

  void PollEvents(engine::Engine& engine) override;

 private:
  /// Credits an accepted exchange with the note cleared in one transaction,
  /// or clears the note of a refused one; then hands the answer on.
  void Settle();
  double DeadlineSeconds() const;
  void ReadLeftNote();

  engine::Engine& engine_;
  platform::HttpClient& http_;
  std::shared_ptr<platform::HttpRequest> request_;
  Answer answer_;
  int amount_ = 0;
  double sentAt_ = 0;
  int unfinished_ = 0;
  bool noteRead_ = false;
};

}  // namespace wallet
