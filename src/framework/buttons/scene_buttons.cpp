/*
 * Turns clicks into scene loads, dialogs and store pages. Each handler calls
 * MyButton::OnButtonClick first for the click sound, then passes the work to CUtils or the
 * DialogController instance.
 */
#include "framework/buttons/scene_buttons.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/core/keys.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/utils/cutils.h"

namespace {

bool AnyDialogShowing() {
  // A scene without a controller counts as having no dialog up.
  return DialogController::instance && DialogController::instance->IsDialogShowing();
}

void OpenDialog(DialogType type, DialogShow show) {
  if (!DialogController::instance) {
    engine::Log::Error("no dialog controller in this scene");
    return;
  }
  DialogController::instance->ShowDialog(type, show);
}

}  // namespace

void ButtonPlay::OnButtonClick() {
  MyButton::OnButtonClick();
  CUtils::LoadScene(gotoIndex, useScreenFader);
}

void ButtonGotoScene::OnButtonClick() {
  MyButton::OnButtonClick();
  CUtils::LoadScene(sceneIndex, useScreenFader);
}

void ButtonGotoScene::Update() {
  // The key goes through OnButtonClick, so it makes the same sound and load as a click. The dialog
  // test keeps a key press from changing scene behind an open dialog.
  if (useKeyCode && framework::KeyDown(engine(), keyCode) && !AnyDialogShowing()) OnButtonClick();
}

void ButtonReplay::OnButtonClick() {
  MyButton::OnButtonClick();
  // Without a controller there is nothing to ask with, so the replay starts at once.
  if (showConfirmDialog && DialogController::instance) {
    // Copied so that the callback, which runs when the player answers, does not depend on this
    // button.
    bool fade = useScreenFader;
    DialogController::instance->ShowYesNoDialog(
        "", kConfirmText, [fade] { CUtils::ReloadScene(fade); }, {}, DialogShow::STACK);
  } else {
    Replay();
  }
}

void ButtonReplay::Replay() {
  CUtils::ReloadScene(useScreenFader);
}

void ButtonRate::OnButtonClick() {
  MyButton::OnButtonClick();
  CUtils::RateGame();
}

void ButtonOpenDialog::OnButtonClick() {
  MyButton::OnButtonClick();
  OpenDialog(dialogType, dialogShow);
}

void ButtonMoreGames::OnButtonClick() {
  MyButton::OnButtonClick();
  CUtils::OpenDeveloperPage();
}

void ButtonPause::OnButtonClick() {
  MyButton::OnButtonClick();
  OpenDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}
