#pragma once
// The exchange of wallet money for stars: an exchange button sets the amount,
// the player signs in if needed, types the wallet PIN, and an accepted
// exchange raises SuccesfulExchange with the amount.
#include "engine/behaviour.h"
#include "engine/event.h"

namespace engine {
class GameObject;
}
class PinTallyvoController;
class TallyvoShopView;

class TallyvoShopController : public engine::Behaviour {
 public:
  /// With the amount, once for every exchange the service accepted.
  static engine::Event<int> SuccesfulExchange;

  TallyvoShopView* _shopView = nullptr;
  PinTallyvoController* pinController = nullptr;
  /// Hidden after each successful sign-in.
  engine::GameObject* _logo_DB = nullptr;
  /// The star store the exchange buttons are on: a sign-in answer opens the
  /// PIN only while it is showing.
  engine::GameObject* storeScreen = nullptr;
  /// The amount of the exchange in progress; 0 when none is pending.
  int exchangeValue = 0;
  /// Exchanges the service accepted since the program started.
  static int acceptedTotal;

  /// Refused (with a toast) while an earlier exchange is on its way, or
  /// when the balance cannot take the stars it buys.
  void StartExChange(int amount);
  /// Tells the player once, soon after the game starts, of an exchange an
  /// earlier run sent and never heard back from.
  void Start() override;
  void CheckOnLogin();
  /// Opens the PIN for a pending exchange, but only while the star store is
  /// showing: an answer that comes after the player left opens nothing.
  void CheckOnSetVisiblePinView();
  bool CheckAccessToken();
  void SendRequestOnExchangeMoney(const std::string& pin);
  void SuccessCallback(const std::string& succ);
  /// A refusal for an ended sign-in takes the player back to the sign-in
  /// panel, with the exchange still pending.
  void FailCallback(const std::string& er);

  static constexpr float kToastSeconds = 2.0f;
  /// The note of an unanswered exchange: after the start-up overlay, and
  /// long enough to read.
  static constexpr float kUnfinishedDelaySeconds = 1.5f;
  static constexpr float kUnfinishedToastSeconds = 6.0f;

 private:
  void ShowLogin();
};
