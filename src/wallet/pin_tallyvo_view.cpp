/*
 * Shows the PIN panel and passes button and keyboard input to the PIN controller, which holds the
 * digits and the sending state. The panel has two faces: acessPanel for typing and blockPanel for
 * a refusal. SetErrorLabel turns to the refusal, and ClearALlFields, run on enable and by the
 * try-again button, turns back.
 */
#include "wallet/pin_tallyvo_view.h"

#include <functional>

#include "engine/game_object.h"
#include "engine/input/input_system.h"
#include "engine/key_codes.h"
#include "engine/render/button.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "framework/audio/sound.h"
#include "wallet/pin_tallyvo_controller.h"

namespace {

void Bind(std::vector<engine::Connection>& into, engine::Button* button,
          std::function<void()> action) {
  if (button) into.push_back(button->onClick.Connect(std::move(action)));
}

void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void PinTallyvoView::Awake() {
  Bind(connections_, closeButton, [this] { CloseButtonAction(); });
  Bind(connections_, tryAgainButton, [this] {
    Sound::PlayDefaultClick();
    ClearALlFields();
  });
  Bind(connections_, AccessButton, [this] { AccessButtonAction(); });
  Bind(connections_, DownloadButton, [this] { DownoloadButtonAction(); });
}

void PinTallyvoView::OnEnable() {
  ClearALlFields();
  // The panel can be reopened while an exchange is still on its way, so the caption and button are
  // set from the controller's state.
  ShowSending(pincontroller && pincontroller->sending());
}

void PinTallyvoView::Update() {
  // The keyboard counts only on the keypad face.
  if (!input || !pincontroller || !acessPanel || !acessPanel->activeSelf()) return;
  // Digits pressed in one frame are entered in ascending order: 7 and 3 together give 3, then 7.
  // Enter is read last, so a digit from the same frame is in before the PIN is sent.
  for (char digit = '0'; digit <= '9'; ++digit) {
    if (input->GetKeyDown(digit)) NumberButtonClick(std::string(1, digit));
  }
  if (input->GetKeyDown(engine::Key::kBackspace)) pincontroller->RemoveLastDigit();
  if (input->GetKeyDown(engine::Key::kReturn)) AccessButtonAction();
}

// Resets only what is displayed; the controller's pinValue is not touched here.
void PinTallyvoView::ClearALlFields() {
  SetLabel(descriptionError, "");
  SetLabel(errorLabel, "");
  if (pinInputField) pinInputField->SetTextWithoutNotify("");
  Show(acessPanel, true);
  if (tryAgainButton) Show(&tryAgainButton->gameObject(), false);
  Show(blockPanel, false);
}

void PinTallyvoView::NumberButtonClick(const std::string& num) {
  Sound::PlayDefaultClick();
  if (pincontroller) pincontroller->SetPinValue(num);
}

void PinTallyvoView::DeleteButtonClick() {
  Sound::PlayDefaultClick();
  if (pincontroller) pincontroller->RemoveLastDigit();
}

void PinTallyvoView::AddPinInputFieldText(const std::string& _pinValue) {
  if (pinInputField) pinInputField->SetTextWithoutNotify(_pinValue);
}

void PinTallyvoView::AccessButtonAction() {
  Sound::PlayDefaultClick();
  if (pincontroller) pincontroller->SendAccessReuestOnEchangeMoney();
}

void PinTallyvoView::CloseButtonAction() {
  Sound::PlayDefaultClick();
  // The controller is told to clear as well, since OnEnable resets only the view.
  if (pincontroller) pincontroller->ClearPin();
  VisibleState(false);
}

void PinTallyvoView::SetErrorLabel(const std::string& str, const std::string& descript) {
  // The wallet service's refusal: plain text, kept inside the label.
  if (errorLabel) errorLabel->SetOutsideText(str);
  SetLabel(descriptionError, descript);
  if (tryAgainButton) Show(&tryAgainButton->gameObject(), true);
  // This also stops keyboard input, because Update needs acessPanel to be active.
  Show(acessPanel, false);
  Show(blockPanel, true);
}

void PinTallyvoView::VisibleState(bool visible) {
  gameObject().SetActive(visible);
}

void PinTallyvoView::DownoloadButtonAction() {
  Sound::PlayDefaultClick();
  if (pincontroller) pincontroller->DownloadApp();
}

// Disabling the button does not stop Enter, which calls AccessButtonAction directly, so the
// controller has to turn away a second send itself.
void PinTallyvoView::ShowSending(bool sending) {
  SetLabel(accessCaption, sending ? kSendingCaption : kAccessCaption);
  if (AccessButton) AccessButton->interactable = !sending;
}
