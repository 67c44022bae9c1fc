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
  /// The amount of the exchange in progress; 0 when none is pending.
  int exchangeValue = 0;
  /// Exchanges the service accepted since the program started.
  static int acceptedTotal;

  void StartExChange(int amount);
  void CheckOnLogin();
  void CheckOnSetVisiblePinView();
  bool CheckAccessToken();
  void SendRequestOnExchangeMoney(const std::string& pin);
  void SuccessCallback(const std::string& succ);
  void FailCallback(const std::string& er);

 private:
  void ShowLogin();
};
