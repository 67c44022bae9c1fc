/*
 * Connects the sign-in panel's buttons and fields to its actions and shows the results as label
 * text. Awake makes the connections once; presses and Enter then end in the same action methods,
 * which pass the entries to the controller. The controller answers through IncorrectData,
 * IncorrectForgot, SuccessForgot and VisibleState. The sign-in form and the reset sub-panel take
 * turns on the screen.
 */
#include "wallet/login_tallyvo_view.h"

#include "engine/game_object.h"
#include "engine/render/button.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "framework/audio/sound.h"
#include "wallet/login_tallyvo_controller.h"

namespace {

// A null button is skipped, so a panel may lack any of its buttons. The connection is kept in the
// caller's list.
void Bind(std::vector<engine::Connection>& into, engine::Button* button,
          std::function<void()> action) {
  if (button) into.push_back(button->onClick.Connect(std::move(action)));
}

void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

/// A message that may be the wallet service's own text: plain, kept inside.
void ShowMessage(engine::Text* label, const std::string& text) {
  if (label) label->SetOutsideText(text);
}

}  // namespace

void LoginTallyvoView::Awake() {
  Bind(connections_, loginButton, [this] { LoginButtonAction(); });
  Bind(connections_, closePanel, [this] { ClosePanelButton(); });
  Bind(connections_, forgotButton, [this] { ForgotButtonAction(); });
  Bind(connections_, closeForgot, [this] { CloseForgotButtonAction(); });
  Bind(connections_, submitForgot, [this] { SubmitButtonAction(); });
  Bind(connections_, downloadButton, [this] { DownloadButtonAction(); });
  for (engine::InputField* field : {email, password}) {
    if (!field) continue;
    connections_.push_back(
        field->onValueChanged.Connect([this](const std::string&) { OnValueChangedEvent(); }));
    // Enter in either field takes the login button's path, network check included.
    connections_.push_back(
        field->onSubmit.Connect([this](const std::string&) { LoginButtonAction(); }));
  }
  // Tab goes round the two sign-in fields.
  if (email && password) {
    // Each handler uses the other field without a test, so both must exist before either is
    // connected.
    connections_.push_back(email->onTab.Connect([this] { password->ActivateInputField(); }));
    connections_.push_back(password->onTab.Connect([this] { email->ActivateInputField(); }));
  }
  if (submitemail) {
    connections_.push_back(submitemail->onValueChanged.Connect(
        [this](const std::string&) { OnValueChangedForgotEvent(); }));
    connections_.push_back(
        submitemail->onSubmit.Connect([this](const std::string&) { SubmitButtonAction(); }));
  }
}

void LoginTallyvoView::OnEnable() {
  ClearALlFields();
}

// Runs each time the panel is enabled, so no earlier e-mail, password or error is shown again. The
// reset sub-panel's entries are left to ClearForgotFields.
void LoginTallyvoView::ClearALlFields() {
  SetLabel(incorrectLabel, "");
  if (email) email->SetTextWithoutNotify("");
  if (password) password->SetTextWithoutNotify("");
}

// The form is found through the login button's parent, so moving that button in the scene changes
// what is hidden. Null without a button; callers test for it.
engine::GameObject* LoginTallyvoView::FormGroup() const {
  return loginButton ? loginButton->gameObject().parent() : nullptr;
}

void LoginTallyvoView::LoginButtonAction() {
  Sound::PlayDefaultClick();
  // With no networkReachable set, the check is passed over and the request goes on.
  if (networkReachable && !networkReachable()) {
    SetLabel(incorrectLabel, kNoInternet);
    return;
  }
  if (logincontroller) {
    // A missing field counts as an empty entry, which the controller refuses with kIncorrectLogin.
    logincontroller->SendRequestForLogin(email ? email->text() : "",
                                         password ? password->text() : "");
  }
}

void LoginTallyvoView::ClosePanelButton() {
  Sound::PlayDefaultClick();
  VisibleState(false);
}

void LoginTallyvoView::VisibleState(bool visible) {
  gameObject().SetActive(visible);
}

void LoginTallyvoView::ForgotButtonAction() {
  Sound::PlayDefaultClick();
  if (forgotPanel) forgotPanel->SetActive(true);
  // Only the form group is hidden, not the whole panel; CloseForgotButtonAction brings it back.
  if (engine::GameObject* form = FormGroup()) form->SetActive(false);
}

void LoginTallyvoView::CloseForgotButtonAction() {
  Sound::PlayDefaultClick();
  if (forgotPanel) forgotPanel->SetActive(false);
  if (engine::GameObject* form = FormGroup()) form->SetActive(true);
  ClearForgotFields();
}

void LoginTallyvoView::ClearForgotFields() {
  if (submitemail) submitemail->SetTextWithoutNotify("");
  SetLabel(errorForgot, "");
  SetLabel(succesForgot, "");
}

void LoginTallyvoView::SubmitButtonAction() {
  Sound::PlayDefaultClick();
  // Both lines are emptied first, because SuccessForgot and IncorrectForgot each write only their
  // own; an old success could otherwise stand beside a new error.
  SetLabel(succesForgot, "");
  SetLabel(errorForgot, "");
  if (logincontroller)
    logincontroller->SendRequestForForgot(submitemail ? submitemail->text() : "");
}

void LoginTallyvoView::DownloadButtonAction() {
  Sound::PlayDefaultClick();
  if (logincontroller) logincontroller->DownloadApp();
}

// The error speaks of the entries as they were sent, so the first edit removes it.
void LoginTallyvoView::OnValueChangedEvent() {
  SetLabel(incorrectLabel, "");
}

void LoginTallyvoView::OnValueChangedForgotEvent() {
  SetLabel(errorForgot, "");
}

void LoginTallyvoView::IncorrectData(const std::string& text) {
  ShowMessage(incorrectLabel, text);
}

void LoginTallyvoView::IncorrectForgot(const std::string& text) {
  ShowMessage(errorForgot, text);
}

void LoginTallyvoView::SuccessForgot(const std::string& text) {
  ShowMessage(succesForgot, text);
}
