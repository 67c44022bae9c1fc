/*
 * Creates dialogs from templates and tracks them in a list, with `current` referring to the one in
 * front. ShowDialog settles what happens to the present front, subscribes to the new dialog,
 * appends it and shows it. When the front closes, its event comes back to OnOneDialogClosed, which
 * removes it and shows the next one below. Update does the same for a front dialog that vanished
 * without that event.
 */
#include "framework/dialogs/dialog_controller.h"

#include "engine/log.h"
#include "framework/core/widgets.h"
#include "framework/dialogs/ok_dialog.h"
#include "framework/dialogs/yes_no_dialog.h"

DialogController* DialogController::instance = nullptr;

void DialogController::Awake() {
  instance = this;
}

void DialogController::Update() {
  // Goes on only when the last entry refers to a dialog that no longer exists.
  if (dialogs.empty() || dialogs.back()) return;
  current.Reset(nullptr);
  while (!dialogs.empty() && !dialogs.back()) dialogs.pop_back();
  if (dialogs.empty()) {
    if (onDialogsClosed.hasListeners()) onDialogsClosed.Invoke();
    return;
  }
  // SHOW_PREVIOUS because this dialog is already listed and connected.
  ShowDialog(dialogs.back().get(), DialogShow::SHOW_PREVIOUS);
}

bool DialogController::IsBehindFront(const Dialog* dialog) const {
  // The front dialog is not behind itself, and a dialog that was never listed also gives false.
  if (!dialog || dialog == current.get()) return false;
  for (const engine::Ref<Dialog>& d : dialogs) {
    if (d.get() == dialog) return true;
  }
  return false;
}

void DialogController::OnDestroy() {
  dialogConnections_.clear();
  // Another controller may have taken over `instance` in its Awake; that one must stay.
  if (instance == this) instance = nullptr;
}

Dialog* DialogController::GetDialog(DialogType type) {
  auto index = static_cast<size_t>(type);
  if (index >= baseDialogs.size() || !baseDialogs[index]) {
    engine::Log::Error("no dialog template for type {}", static_cast<int>(type));
    return nullptr;
  }
  engine::GameObject* root = scene().Instantiate(baseDialogs[index], nullptr);
  Dialog* dialog = root ? root->GetComponent<Dialog>() : nullptr;
  if (!dialog) {
    engine::Log::Error("dialog template {} has no Dialog on its root", static_cast<int>(type));
    if (root) scene().Destroy(root);
    return nullptr;
  }
  // CloseDialog and IsDialogShowing compare this value, so it must replace the default held by the
  // template.
  dialog->dialogType = type;
  root->transform().SetPosition(transform().position());
  root->transform().SetRotation(transform().rotation());
  return dialog;
}

void DialogController::ShowDialog(DialogType type, DialogShow option) {
  ShowDialog(GetDialog(type), option);
}

void DialogController::ShowDialog(int type) {
  ShowDialog(GetDialog(static_cast<DialogType>(type)), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
  if (!dialog) return;
  if (Dialog* front = current.get()) {
    switch (option) {
      case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
        // The dialog was already instantiated before this choice, so the refused copy has to be
        // destroyed.
        scene().Destroy(&dialog->gameObject());
        return;
      // With A and B listed and B showing, replacing B by C pops B, shows A again, then appends C:
      // the list ends as A, C.
      case DialogShow::REPLACE_CURRENT:
        // Closing pops it and may bring back the dialog below it.
        front->Close();
        break;
      case DialogShow::STACK:
        // The hidden dialog keeps its place in the list, so closing the new one brings it back.
        front->Hide();
        break;
      case DialogShow::OVER_CURRENT:
      case DialogShow::SHOW_PREVIOUS:
        break;
    }
  }
  current = dialog;
  // A dialog coming back skips this block; connecting and listing it twice would handle its next
  // close twice.
  if (option != DialogShow::SHOW_PREVIOUS) {
    // Drops connections that have ended, so the list does not grow with every dialog shown.
    std::erase_if(dialogConnections_, [](const engine::Connection& c) { return !c.connected(); });
    dialogConnections_.push_back(
        dialog->onDialogOpened.Connect([this](Dialog* d) { OnOneDialogOpened(d); }));
    dialogConnections_.push_back(
        dialog->onDialogClosed.Connect([this](Dialog* d) { OnOneDialogClosed(d); }));
    dialogs.emplace_back(dialog);
  }
  dialog->Show();
  if (onDialogsOpened.hasListeners()) onDialogsOpened.Invoke();
}

void DialogController::OnOneDialogOpened(Dialog* /*dialog*/) {}

void DialogController::OnOneDialogClosed(Dialog* dialog) {
  // A dialog closing behind the front leaves the list untouched; its entry turns empty once it is
  // destroyed and is dropped when it becomes the last.
  if (dialog != current.get()) return;
  // Cleared first, so the ShowDialog call below finds no front dialog to act on.
  current.Reset(nullptr);
  if (!dialogs.empty()) dialogs.pop_back();
  // Dialogs destroyed some other way (a scene change) leave empty references.
  while (!dialogs.empty() && !dialogs.back()) dialogs.pop_back();
  if (dialogs.empty()) {
    if (onDialogsClosed.hasListeners()) onDialogsClosed.Invoke();
    return;
  }
  ShowDialog(dialogs.back().get(), DialogShow::SHOW_PREVIOUS);
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                       std::function<void()> onYesListener,
                                       std::function<void()> onNoListenter, DialogShow option) {
  Dialog* made = GetDialog(DialogType::YesNo);
  // `made` is kept apart from the cast result: null means GetDialog has already logged the
  // failure, while a dialog of the wrong class must be logged and destroyed here.
  auto* dialog = dynamic_cast<YesNoDialog*>(made);
  if (!dialog) {
    if (made) {
      engine::Log::Error("the YesNo dialog template is not a YesNoDialog");
      scene().Destroy(&made->gameObject());
    }
    return;
  }
  if (dialog->title) framework::SetLabelText(*dialog->title, title);
  if (dialog->message) framework::SetLabelText(*dialog->message, content);
  dialog->onYesClick = std::move(onYesListener);
  dialog->onNoClick = std::move(onNoListenter);
  // Texts and callbacks are set before this call because it may show the dialog at once, or
  // destroy it if the option refuses it.
  ShowDialog(dialog, option);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                    std::function<void()> onOkListener, DialogShow option) {
  Dialog* made = GetDialog(DialogType::Ok);
  auto* dialog = dynamic_cast<OkDialog*>(made);
  if (!dialog) {
    if (made) {
      engine::Log::Error("the Ok dialog template is not an OkDialog");
      scene().Destroy(&made->gameObject());
    }
    return;
  }
  if (dialog->title) framework::SetLabelText(*dialog->title, title);
  if (dialog->message) framework::SetLabelText(*dialog->message, content);
  dialog->onOkClick = std::move(onOkListener);
  ShowDialog(dialog, option);
}

void DialogController::CloseCurrentDialog() {
  if (Dialog* d = current.get()) d->Close();
}

void DialogController::CloseDialog(DialogType type) {
  Dialog* d = current.get();
  // Looks at the front dialog only; one of this type lower in the list stays open.
  if (d && d->dialogType == type) d->Close();
}

bool DialogController::IsDialogShowing() const {
  return current.get() != nullptr;
}

bool DialogController::IsDialogShowing(DialogType type) const {
  Dialog* d = current.get();
  return d && d->dialogType == type;
}
