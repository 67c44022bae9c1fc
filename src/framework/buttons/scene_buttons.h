#pragma once
// The click-sound buttons that change scene, open dialogs or store pages.
#include <string>

#include "framework/buttons/my_button.h"
#include "framework/dialogs/dialog_types.h"

/// Loads a scene (by default the game scene).
class ButtonPlay : public MyButton {
 public:
  int gotoIndex = 1;
  bool useScreenFader = false;
  void OnButtonClick() override;
};

/// Loads a scene on click, or when its key goes down while no dialog is up.
class ButtonGotoScene : public MyButton {
 public:
  int sceneIndex = 0;
  bool useScreenFader = false;
  bool useKeyCode = false;
  /// An engine::Key code.
  int keyCode = 0;
  void OnButtonClick() override;
  void Update() override;
};

/// Starts the scene over, after asking when `showConfirmDialog` is set.
class ButtonReplay : public MyButton {
 public:
  static constexpr const char* kConfirmText = "Do you want to replay the game ?";
  bool showConfirmDialog = false;
  bool useScreenFader = false;
  void OnButtonClick() override;
  void Replay();
};

/// Sends the player to the game's store page to rate it.
class ButtonRate : public MyButton {
 public:
  void OnButtonClick() override;
};

class ButtonOpenDialog : public MyButton {
 public:
  DialogType dialogType = DialogType::Settings;
  DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;
  void OnButtonClick() override;
};

/// Opens the framework maker's developer page (the deployment settings'
/// developerPageUrl).
class ButtonMoreGames : public MyButton {
 public:
  void OnButtonClick() override;
};

/// Opens the pause dialog in place of any dialog showing.
class ButtonPause : public MyButton {
 public:
  void OnButtonClick() override;
};
