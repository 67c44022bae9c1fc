#include "framework/dialogs/dialog.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/animation/animator.h"
#include "engine/scene.h"
#include "framework/core/keys.h"
#include "framework/core/timer.h"
#include "framework/dialogs/dialog_controller.h"

void Dialog::Awake() {
  if (!anim) anim = gameObject().GetComponent<engine::Animator>();
}

void Dialog::Start() {
  completeClosed_ = onDialogCompleteClosed.Connect([this] { OnDialogCompleteClosed(); });
}

void Dialog::Update() {
  // One press closes one dialog: a dialog brought back by the close of the
  // one above it must not take the same press.
  if (time().frameCount == shownOnFrame_) return;
  if (!enableEscape || !framework::BackKeyDown(engine())) return;
  // Only the front dialog takes the press: one still on screen below it (shown
  // again under a replacement) would otherwise close in the same press.
  if (DialogController::instance && DialogController::instance->IsBehindFront(this)) return;
  Close();
}

bool Dialog::IsIdle() {
  info = anim ? anim->currentStateName() : std::string();
  return info == "Idle";
}

void Dialog::Show() {
  gameObject().SetActive(true);
  shownOnFrame_ = time().frameCount;
  if (anim && IsIdle()) {
    isShowing = true;
    anim->SetTrigger("show");
    onDialogOpened.Invoke(this);
  }
}

void Dialog::Close() {
  if (!isShowing) return;
  isShowing = false;
  if (anim && IsIdle() && hidingAnimation) {
    anim->SetTrigger("hide");
    Timer::Schedule(this, hidingAnimation->Length(), [this] { DoClose(); });
  } else {
    DoClose();
  }
  onDialogClosed.Invoke(this);
}

void Dialog::Hide() {
  gameObject().SetActive(false);
  isShowing = false;
}

void Dialog::DoClose() {
  scene().Destroy(&gameObject());
  if (onDialogCompleteClosed.hasListeners()) onDialogCompleteClosed.Invoke();
}

void Dialog::OnDialogCompleteClosed() {
  completeClosed_.Disconnect();
}
