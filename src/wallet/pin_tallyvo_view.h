#pragma once
// The PIN panel: a keypad of ten digits with the typed PIN shown as bullets,
// Access, close and download buttons, and a refusal face with the service's
// text and an explanation. A delete key takes the last digit away. Digits,
// Backspace and Enter on a keyboard work as the keypad does.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/connection.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class InputSystem;
class Text;
}  // namespace engine
class PinTallyvoController;

class PinTallyvoView : public engine::Behaviour {
 public:
  static constexpr const char* kAccessCaption = "ACCESS";
  static constexpr const char* kSendingCaption = "SENDING...";

  PinTallyvoController* pincontroller = nullptr;
  engine::InputField* pinInputField = nullptr;
  engine::Button* AccessButton = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Button* tryAgainButton = nullptr;
  engine::Button* DownloadButton = nullptr;
  engine::Text* errorLabel = nullptr;
  engine::Text* descriptionError = nullptr;
  engine::GameObject* acessPanel = nullptr;
  engine::GameObject* blockPanel = nullptr;
  /// The Access button's caption, which shows that an exchange is on its way.
  engine::Text* accessCaption = nullptr;
  /// Keys typed on a keyboard; none on a touch-only device.
  engine::InputSystem* input = nullptr;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void ClearALlFields();
  void NumberButtonClick(const std::string& num);
  /// The keypad's delete key: the last digit typed is taken away.
  void DeleteButtonClick();
  void AddPinInputFieldText(const std::string& _pinValue);
  void AccessButtonAction();
  void CloseButtonAction();
  void SetErrorLabel(const std::string& str, const std::string& descript);
  void VisibleState(bool visible);
  void DownoloadButtonAction();
  void ShowSending(bool sending);

 private:
  std::vector<engine::Connection> connections_;
};
