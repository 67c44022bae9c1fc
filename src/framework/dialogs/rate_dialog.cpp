/*
 * Yes runs the usual answer handling before the rating request.
 */
#include "framework/dialogs/rate_dialog.h"

#include "framework/utils/cutils.h"

void RateDialog::OnYesClick() {
  YesNoDialog::OnYesClick();
  CUtils::RateGame();
}

void RateDialog::OnNoClick() {
  YesNoDialog::OnNoClick();
}
