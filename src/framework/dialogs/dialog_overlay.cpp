/*
 * Switches the image on its own object with the controller's opened and closed events, and off
 * when a scene loads. The controller listeners last from Start to OnDestroy, while the scene
 * listener follows enabling and disabling.
 */
#include "framework/dialogs/dialog_overlay.h"

#include "engine/engine.h"
#include "engine/render/image.h"
#include "framework/dialogs/dialog_controller.h"

void DialogOverlay::Awake() {
  overlay = gameObject().GetComponent<engine::Image>();
}

void DialogOverlay::Start() {
  // The controller sets `instance` in its own Awake, so it is read here rather than in this Awake.
  controller_ = DialogController::instance;
  if (DialogController* c = controller_.get()) {
    openedToken_ = c->onDialogsOpened.AddListener([this] { OnDialogOpened(); });
    closedToken_ = c->onDialogsClosed.AddListener([this] { OnDialogClosed(); });
  }
}

// The listeners capture `this` and must not outlive it.
void DialogOverlay::OnDestroy() {
  if (DialogController* c = controller_.get()) {
    c->onDialogsOpened.RemoveListener(openedToken_);
    c->onDialogsClosed.RemoveListener(closedToken_);
  }
}

void DialogOverlay::OnEnable() {
  sceneLoadedToken_ =
      engine().scenes.AddLoadedListener([this](engine::Scene&) { OnDialogClosed(); });
}

void DialogOverlay::OnDisable() {
  engine().scenes.RemoveLoadedListener(sceneLoadedToken_);
  sceneLoadedToken_ = 0;
}

void DialogOverlay::OnDialogOpened() {
  if (overlay) overlay->SetEnabled(true);
}

void DialogOverlay::OnDialogClosed() {
  if (overlay) overlay->SetEnabled(false);
}
