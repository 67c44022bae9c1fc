#pragma once
// The star store's wallet buttons: the exchange buttons (each with its amount)
// and the wallet sign-in button. Without a network they only say so.
#include <functional>

#include "engine/behaviour.h"

class LoginTallyvoView;
class PinTallyvoView;
class TallyvoShopController;

class TallyvoShopView : public engine::Behaviour {
 public:
  static constexpr const char* kNoInternet = "No internet connection";
  static constexpr float kToastSeconds = 2.0f;

  TallyvoShopController* _shopController = nullptr;
  PinTallyvoView* pinPanel = nullptr;
  LoginTallyvoView* loginPanel = nullptr;
  /// Whether the device has a network of any kind.
  std::function<bool()> networkReachable;

  void OnExChangeButtonClick(int _amount);
  void DailyLoginButtonClick();
  void SetActivePinPanel(bool state);

 private:
  bool CheckNetwork();
};
