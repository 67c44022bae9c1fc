/*
 * Ties the shop's one button to the page in view. Start subscribes to the paging list and then
 * sets its page, so the first page event already fills in the button, and later page changes take
 * the same route. A click either chooses an unlocked character and hands over to the controller,
 * or debits the price together with the unlock. Ownership and the chosen type are read from CUtils
 * each time, so the frame holds no copy that could go stale.
 */
#include "screens/shop_frame.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/scroll_view.h"
#include "engine/render/text.h"
#include "framework/audio/sound.h"
#include "framework/toast/toast.h"
#include "framework/utils/cutils.h"
#include "game/main_controller.h"
#include "player/my_player.h"
#include "screens/snap_scroll_rect.h"
#include "wallet/currency_controller.h"

// Types below 0 take the first price: PriceOf(-1) is 0, PriceOf(2) is 75 and PriceOf(7) is 150.
int ShopFrame::PriceOf(int type) {
  if (type < 0) type = 0;
  if (type >= static_cast<int>(PRICES.size())) return PRICES.back();
  return PRICES[static_cast<size_t>(type)];
}

// Start rather than Awake: the list must have counted its pages first.
void ShopFrame::Start() {
  if (!snapScrollRect) {
    engine::Log::Error("ShopFrame: no paging list set");
    return;
  }
  // Connected before SetPage, which raises the event at once; the other way round the button would
  // miss the opening page.
  pageChanged_ = snapScrollRect->onPageChanged.Connect([this](int i) { OnPageChanged(i); });
  snapScrollRect->SetPage(CUtils::GetPlayerType());
  for (int k = 0; k < snapScrollRect->screens; ++k) {
    if (engine::GameObject* image = CharacterImage(k)) image->SetActive(CUtils::IsPlayerUnlock(k));
  }
}

// The handler captures `this`, so it must not stay connected once the frame is gone.
void ShopFrame::OnDestroy() {
  pageChanged_.Disconnect();
}

// Null when the list is not set, the type has no page, or the page has no direct child called
// "Image"; callers test for it.
engine::GameObject* ShopFrame::CharacterImage(int type) const {
  if (!scrollRect || !scrollRect->content) return nullptr;
  const auto pages = scrollRect->content->gameObject().children();
  if (type < 0 || type >= static_cast<int>(pages.size())) return nullptr;
  for (engine::GameObject* child : pages[static_cast<size_t>(type)]->children()) {
    if (child->name() == "Image") return child;
  }
  return nullptr;
}

void ShopFrame::OnPageChanged(int index) {
  UpdateButton(index);
}

void ShopFrame::UpdateButton(int index) {
  const bool owned = CUtils::IsPlayerUnlock(index);
  const bool chosen = index == CUtils::GetPlayerType();
  if (buttonText) {
    buttonText->fontSize = owned ? 30.0f : 36.0f;
    buttonText->text = owned ? (chosen ? "SELECTED" : "SELECT") : std::to_string(PriceOf(index));
  }
  if (button) {
    if (auto* background = button->gameObject().GetComponent<engine::Image>()) {
      background->sprite = owned ? selectSprite : buySprite;
    }
    button->interactable = !chosen;
  }
  if (rubyIcon) rubyIcon->gameObject().SetActive(!owned);
}

void ShopFrame::SelectTypeClick() {
  if (!snapScrollRect) return;
  const int i = snapScrollRect->index;
  Sound::PlayDefaultClick();
  if (CUtils::IsPlayerUnlock(i)) {
    // Stored before UpdateButton, which reads the type back to choose between SELECT and SELECTED.
    CUtils::SetPlayerType(i);
    UpdateButton(i);
    if (player) player->UpdateSprite();
    if (controller) controller->HomeBtnClick(true);
    return;
  }
  const int price = PriceOf(i);
  // The price and the character it buys are one transaction: a crash
  // between the two never keeps the stars and loses the character.
  if (price <= CurrencyController::GetBalance() &&
      CurrencyController::DebitBalance(price, {{CUtils::PlayerUnlockKey(i), 1}})) {
    if (engine::GameObject* image = CharacterImage(i)) image->SetActive(true);
    UpdateButton(i);
  } else if (Toast::instance) {
    Toast::instance->ShowMessage(kNotEnoughStars, kToastSeconds);
  }
}
