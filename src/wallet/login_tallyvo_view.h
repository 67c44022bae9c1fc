#pragma once
// The wallet sign-in panel: e-mail and password (shown as bullets), the error
// line, and a reset sub-panel that asks for an address and requests a
// password-reset mail. Tab moves between the fields and Enter sends, so the
// panel works from a real keyboard as well as by touch.
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/connection.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine

class LoginTallyvoController;

class LoginTallyvoView : public engine::Behaviour {
 public:
  static constexpr const char* kNoInternet = "No internet connection";

  LoginTallyvoController* logincontroller = nullptr;
  engine::InputField* email = nullptr;
  engine::InputField* password = nullptr;
  /// Its parent object is the sign-in form group.
  engine::Button* loginButton = nullptr;
  engine::Button* closePanel = nullptr;
  engine::Text* incorrectLabel = nullptr;
  engine::Button* forgotButton = nullptr;
  engine::GameObject* forgotPanel = nullptr;
  engine::InputField* submitemail = nullptr;
  engine::Button* closeForgot = nullptr;
  engine::Button* submitForgot = nullptr;
  engine::Text* errorForgot = nullptr;
  engine::Text* succesForgot = nullptr;
  engine::Button* downloadButton = nullptr;
  /// Whether the device has a network of any kind.
  std::function<bool()> networkReachable;

  void Awake() override;
  void OnEnable() override;

  void ClearALlFields();
  void LoginButtonAction();
  void ClosePanelButton();
  void VisibleState(bool visible);
  void ForgotButtonAction();
  void CloseForgotButtonAction();
  void ClearForgotFields();
  void SubmitButtonAction();
  void DownloadButtonAction();
  void OnValueChangedEvent();
  void OnValueChangedForgotEvent();
  void IncorrectData(const std::string& text);
  void IncorrectForgot(const std::string& text);
  void SuccessForgot(const std::string& text);

 private:
  engine::GameObject* FormGroup() const;
  std::vector<engine::Connection> connections_;
};
