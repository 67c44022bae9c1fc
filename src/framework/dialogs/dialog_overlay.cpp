/*
 * Switches the image on its own object in step with the controller's opened and closed events.
 * Those connections last from Start until destruction, so they work even while the component is
 * disabled, whereas the scene-loaded one, which also clears the plate, follows enable and disable.
 */
#include "framework/dialogs/dialog_overlay.h"

#include "engine/engine.h"
#include "engine/render/image.h"
#include "framework/dialogs/dialog_controller.h"

void DialogOverlay::Awake() {
  overlay = gameObject().GetComponent<engine::Image>();
}

void DialogOverlay::Start() {
  controller_ = DialogController::instance;
  if (DialogController* c = controller_.get()) {
    opened_ = c->onDialogsOpened.Connect([this] { OnDialogOpened(); });
    closed_ = c->onDialogsClosed.Connect([this] { OnDialogClosed(); });
  }
}

void DialogOverlay::OnDestroy() {
  opened_.Disconnect();
  closed_.Disconnect();
}

void DialogOverlay::OnEnable() {
  sceneLoaded_ = engine().scenes.ConnectLoaded([this](engine::Scene&) { OnDialogClosed(); });
}

void DialogOverlay::OnDisable() {
  sceneLoaded_.Disconnect();
}

void DialogOverlay::OnDialogOpened() {
  if (overlay) overlay->SetEnabled(true);
}

void DialogOverlay::OnDialogClosed() {
  if (overlay) overlay->SetEnabled(false);
}
