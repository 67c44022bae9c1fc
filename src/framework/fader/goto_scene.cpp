/*
 * Requests and the polled key share one load path with the configured index and fader choice.
 */
#include "framework/fader/goto_scene.h"

#include "framework/core/keys.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/utils/cutils.h"

void GotoScene::LoadScene() {
  CUtils::LoadScene(sceneIndex, useScreenFader);
}

void GotoScene::Update() {
  if (!useKeyCode || !framework::KeyDown(engine(), keyCode)) return;
  // The same key may be the one that closes the dialog.
  if (DialogController::instance && DialogController::instance->IsDialogShowing()) return;
  LoadScene();
}
