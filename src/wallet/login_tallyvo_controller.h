#pragma once
// Checks the sign-in panel's entries, sends sign-in and reset requests through
// the wallet client and puts the answers on the panel. Two presses send two
// requests; only the answer to the latest one is shown, so an older reply
// never overwrites a newer one.
#include <string>

#include "engine/behaviour.h"

class LoginTallyvoView;
class TallyvoShopController;

class LoginTallyvoController : public engine::Behaviour {
 public:
  static constexpr const char* kIncorrectLogin = "Incorrect email or password.";
  static constexpr const char* kIncorrectEmail = "Incorrect email";

  LoginTallyvoView* loginview = nullptr;
  TallyvoShopController* shopController = nullptr;
  /// The wallet app's store page, opened by the download button.
  std::string storePage;

  void SendRequestForLogin(const std::string& _email, const std::string& _pass);
  void SuccessLoginCallback(const std::string& succ);
  void FailLoginCallback(const std::string& er);
  void SendRequestForForgot(const std::string& _email);
  void SuccessForgotCallback(const std::string& s);
  void FailForgotCallback(const std::string& er);
  void DownloadApp();

 private:
  int loginSerial_ = 0;
  int forgotSerial_ = 0;
};
