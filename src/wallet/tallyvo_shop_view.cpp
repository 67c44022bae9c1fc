/*
 * Gates the store's wallet buttons on the network check before passing them to the shop
 * controller, and opens or closes the PIN panel for it.
 */
#include "wallet/tallyvo_shop_view.h"

#include "framework/audio/sound.h"
#include "framework/toast/toast.h"
#include "wallet/pin_tallyvo_view.h"
#include "wallet/tallyvo_shop_controller.h"

// An unset networkReachable counts as connected. Offline, the caller gets false even when there is
// no toast to show the message.
bool TallyvoShopView::CheckNetwork() {
  if (!networkReachable || networkReachable()) return true;
  if (Toast::instance) Toast::instance->ShowMessage(kNoInternet, kToastSeconds);
  return false;
}

void TallyvoShopView::OnExChangeButtonClick(int _amount) {
  Sound::PlayDefaultClick();
  if (CheckNetwork() && _shopController) _shopController->StartExChange(_amount);
}

void TallyvoShopView::DailyLoginButtonClick() {
  Sound::PlayDefaultClick();
  if (CheckNetwork() && _shopController) _shopController->CheckOnLogin();
}

void TallyvoShopView::SetActivePinPanel(bool state) {
  if (pinPanel) pinPanel->VisibleState(state);
}
