#pragma once
// One per scene: creates dialogs from the scene's templates, keeps the one in
// front and the stack of those opened through it, applies the showing policy
// when a dialog is asked for while another is up, and tells the scene when
// the first dialog opened and when the last one closed.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/dialog_types.h"

class DialogController : public engine::Behaviour {
 public:
  static DialogController* instance;

  /// The dialog in front, or none.
  engine::Ref<Dialog> current;
  /// Templates indexed by DialogType; each builds an inactive panel whose
  /// root carries the Dialog.
  std::vector<engine::Template> baseDialogs;
  /// Raised after any dialog is shown through the controller.
  engine::Event<> onDialogsOpened;
  /// Raised when the last dialog of the stack has closed.
  engine::Event<> onDialogsClosed;
  /// Opened through the controller and not yet closed, front last.
  std::vector<engine::Ref<Dialog>> dialogs;

  /// A new copy of the template for `type`, at the controller's position.
  Dialog* GetDialog(DialogType type);
  void ShowDialog(Dialog* dialog, DialogShow option);
  void ShowDialog(DialogType type, DialogShow option);
  /// The form scene buttons call.
  void ShowDialog(int type);
  void ShowYesNoDialog(const std::string& title, const std::string& content,
                       std::function<void()> onYesListener, std::function<void()> onNoListenter,
                       DialogShow option);
  void ShowOkDialog(const std::string& title, const std::string& content,
                    std::function<void()> onOkListener, DialogShow option);
  void CloseCurrentDialog();
  void CloseDialog(DialogType type);
  bool IsDialogShowing() const;
  bool IsDialogShowing(DialogType type) const;

  void OnOneDialogOpened(Dialog* dialog);
  void OnOneDialogClosed(Dialog* dialog);

  /// The stack holds `dialog` below the front one: it is on screen (a dialog
  /// shown again under a replacement, or under OVER_CURRENT) but is not the
  /// one a back press closes.
  bool IsBehindFront(const Dialog* dialog) const;

  void Awake() override;
  /// Drops dialogs destroyed without closing (their object destroyed some
  /// other way): the dialog below comes back, or the overlay goes.
  void Update() override;
  void OnDestroy() override;

 private:
  /// The controller's subscriptions to the dialogs it showed; those of
  /// dialogs that are gone are dropped as new ones come.
  std::vector<engine::Connection> dialogConnections_;
};
