#pragma once
// The PIN keypad's state: up to four digits typed, sent with the exchange,
// cleared after every answer. While an exchange is on its way a second press
// of Access sends nothing, so one PIN never pays twice.
#include <string>

#include "engine/behaviour.h"

class PinTallyvoView;
class TallyvoShopController;

class PinTallyvoController : public engine::Behaviour {
 public:
  static constexpr int kMaxDigits = 4;
  static constexpr const char* kInvalidPin = "Invalid PIN.";
  static constexpr const char* kInvalidPinExplanation =
      "Your Wallet PIN entered is incorrect. Please go to the settings tab in Tallyvo to reset "
      "your Wallet PIN.";

  TallyvoShopController* _shopController = nullptr;
  PinTallyvoView* pinView = nullptr;
  /// The digits typed so far; never logged.
  std::string pinValue;
  /// The wallet app's store page, opened by the panel's download button.
  std::string storePage;

  void SetPinValue(const std::string& _value);
  /// Takes back the last digit (the keyboard's Backspace).
  void RemoveLastDigit();
  void SendAccessReuestOnEchangeMoney();
  void SetErrorLabel(const std::string& _error);
  void SetSuccesLabel(const std::string& str);
  void ClearPin();
  void DownloadApp();

  /// An exchange has been sent and its answer has not come yet.
  bool sending() const { return sending_; }

 private:
  void SetSending(bool sending);
  bool sending_ = false;
};
