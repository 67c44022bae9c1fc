/*
 * Schedules the rating dialog 0.3 seconds ahead, to replace whichever dialog is then in front.
 */
#include "framework/dialogs/show_rate_dialog.h"

#include "framework/core/timer.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/utils/cutils.h"

std::function<void()> ShowRateDialog::showTask_;

void ShowRateDialog::Show() {
  if (CUtils::IsGameRated()) return;
  if (!showTask_) {
    showTask_ = [] {
      // Looked up when the task runs, since the controller may change during the wait.
      if (DialogController::instance) {
        DialogController::instance->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
      }
    };
  }
  Timer::Schedule(this, 0.3f, showTask_);
}
