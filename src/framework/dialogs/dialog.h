#pragma once
// The base of every modal panel: shown with the animator's "show" trigger,
// closed with "hide" and destroyed once the hide animation has played.
#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "framework/dialogs/dialog_types.h"

#include "engine/render/animation/animation_clip.h"

namespace engine {
class Animator;
}

class Dialog : public engine::Behaviour {
 public:
  /// Set in the template, or found on the same object at creation. Its layer 0
  /// rests in a state named "Idle"; triggers "show" and "hide" play the panel.
  engine::Animator* anim = nullptr;
  /// Its length is how long the panel lives after Close. Optional.
  engine::ClipPtr hidingAnimation;

  /// Raised when the show animation starts.
  engine::Event<Dialog*> onDialogOpened;
  /// Raised when closing starts, before the hide animation has played.
  engine::Event<Dialog*> onDialogClosed;
  /// Raised after the panel has been destroyed.
  engine::Event<> onDialogCompleteClosed;

  /// Written by the controller when it creates the dialog.
  DialogType dialogType = DialogType::PromoteQuit;
  /// The back key closes the dialog.
  bool enableEscape = true;
  /// The animator state last read by IsIdle.
  std::string info;
  bool isShowing = false;

  /// Activates the panel and, when the animator rests in "Idle", plays "show"
  /// and raises onDialogOpened. Otherwise the panel is visible but unmarked.
  virtual void Show();
  /// Starts closing a showing dialog; does nothing otherwise.
  virtual void Close();
  virtual void OnDialogCompleteClosed();

  /// Deactivates the panel; it stays alive (a stacked dialog waits this way).
  void Hide();
  bool IsIdle();
  bool IsShowing() const { return isShowing; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void DoClose();
  engine::Connection completeClosed_;
  int64_t shownOnFrame_ = -1;
};
