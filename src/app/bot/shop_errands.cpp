/*
 * Plans the bot's purchases and its wallet exchange as a chain of single taps, texts and keys,
 * handed out one per call. Next picks an errand only at home; from then on each call looks again
 * at what the scene shows and returns the one step that fits. Buy and Exchange do that inside the
 * shop, and both end through Finish, which clears the errand and heads home. Progress lives in
 * members such as target_ and typed_, so the calls must go to the same object.
 */
#include "app/bot/shop_errands.h"

#include <cstdlib>

#include "engine/game_object.h"
#include "engine/key_codes.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "framework/utils/cutils.h"
#include "game/main_controller.h"
#include "scenes/main/main_scene_refs.h"
#include "screens/shop_frame.h"
#include "screens/snap_scroll_rect.h"
#include "wallet/currency_controller.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/pin_tallyvo_controller.h"
#include "wallet/pin_tallyvo_view.h"

namespace app {

namespace {

using State = MainController::GameState;
constexpr int kCharacters = static_cast<int>(ShopFrame::PRICES.size());

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

ShopStep Tap(engine::Behaviour* control) {
  ShopStep s;
  // A missing or hidden control yields kNone, so callers can pass scene references without testing
  // them first.
  if (control && control->gameObject().activeInHierarchy()) {
    s.kind = ShopStep::Kind::kTap;
    s.target = &control->gameObject();
  }
  return s;
}

ShopStep Type(std::string text) {
  ShopStep s;
  s.kind = ShopStep::Kind::kType;
  s.text = std::move(text);
  return s;
}

ShopStep Key(int key) {
  ShopStep s;
  s.kind = ShopStep::Kind::kKey;
  s.key = key;
  return s;
}

bool Shown(const engine::Behaviour* b) {
  return b && b->gameObject().activeInHierarchy();
}

/// The first character not owned yet, or -1.
int NextToBuy() {
  // Character 0 is skipped, so a result above 0 is something to buy and -1 stays distinct.
  for (int t = 1; t < kCharacters; ++t) {
    if (!CUtils::IsPlayerUnlock(t)) return t;
  }
  return -1;
}

}  // namespace

BotWallet BotWallet::FromEnvironment() {
  return {Env("NIMBORA_BOT_WALLET_EMAIL"), Env("NIMBORA_BOT_WALLET_PASSWORD"),
          Env("NIMBORA_BOT_WALLET_PIN")};
}

ShopErrands::Errand ShopErrands::Choose() const {
  const int next = NextToBuy();
  // The test on next keeps the -1 of a full collection away from PriceOf. A purchase comes ahead
  // of the exchange.
  if (next > 0 && ShopFrame::PriceOf(next) <= CurrencyController::GetBalance()) {
    return Errand::kBuy;
  }
  if (wallet_.given() && !exchangeDone_) return Errand::kExchange;
  return Errand::kNone;
}

bool ShopErrands::WantsToShop() const {
  return Choose() == Errand::kBuy;
}

ShopStep ShopErrands::EndRun(const scenes::MainSceneRefs& refs, engine::GameObject* dialogMenu) {
  if (dialogMenu && dialogMenu->activeInHierarchy()) {
    ++runsEnded_;
    engine::Log::Info("Bot ends the run to buy character {}", NextToBuy());
    ShopStep s;
    s.kind = ShopStep::Kind::kTap;
    s.target = dialogMenu;
    return s;
  }
  return Tap(refs.classicMenuButton);
}

ShopStep ShopErrands::Next(const scenes::MainSceneRefs& refs) {
  const State state = MainController::gameState;
  // In other states the errand and its counters stay as they are, and it picks up from there
  // later.
  if (state != State::START && state != State::SHOP) return {};
  if (errand_ == Errand::kNone) {
    if (state != State::START) return Finish(refs);
    errand_ = Choose();
    if (errand_ == Errand::kNone) return {};
    target_ = NextToBuy();
    // exchangeDone_ is left alone here, so the exchange runs at most once per object, while
    // purchases can repeat.
    typed_ = waited_ = 0;
    pinTapped_ = 0;
    accessPressed_ = false;
    engine::Log::Info("Bot goes shopping: {}", errand_ == Errand::kBuy
                                                   ? "character " + std::to_string(target_)
                                                   : std::string("wallet exchange"));
  }
  if (state == State::START) return Tap(refs.shop.openButton);
  return errand_ == Errand::kBuy ? Buy(refs) : Exchange(refs);
}

ShopStep ShopErrands::Finish(const scenes::MainSceneRefs& refs) {
  errand_ = Errand::kNone;
  if (MainController::gameState == State::SHOP) return Tap(refs.shop.homeButton);
  return {};
}

ShopStep ShopErrands::Buy(const scenes::MainSceneRefs& refs) {
  const scenes::ShopSceneRefs& shop = refs.shop;
  if (!shop.pages || !shop.buyButton) return Finish(refs);
  if (CUtils::GetPlayerType() == target_) {
    ++bought_;
    return Finish(refs);  // selecting went home already; nothing left
  }
  if (shop.charactersTab && !shop.charactersTab->isOn()) return Tap(shop.charactersTab);
  // No paging tap goes out while lerp is set, so index is compared only between moves. From page 1
  // to target 3 that makes two taps on nextPage.
  if (shop.pages->lerp) return {};
  if (shop.pages->index < target_) return Tap(shop.nextPage);
  if (shop.pages->index > target_) return Tap(shop.previousPage);
  // One tap buys, the next selects (and returns home).
  if (CUtils::IsPlayerUnlock(target_) ||
      ShopFrame::PriceOf(target_) <= CurrencyController::GetBalance()) {
    return Tap(shop.buyButton);
  }
  return Finish(refs);
}

ShopStep ShopErrands::Exchange(const scenes::MainSceneRefs& refs) {
  // The stage is read from the panels: sign-in, then PIN, then neither. With neither up,
  // accessPressed_ and typed_ tell a finished exchange from a sign-in that closed and from one not
  // begun.
  const scenes::WalletSceneRefs& w = refs.wallet;
  const scenes::ShopSceneRefs& shop = refs.shop;
  auto giveUp = [this, &refs, &w](const char* why) {
    engine::Log::Info("Bot wallet exchange: {}", why);
    // Set first so that a failure is not retried. Only one panel closes per step, and the branch
    // below goes on closing until Finish can clear the errand.
    exchangeDone_ = true;
    if (Shown(w.login)) return Tap(w.closeLogin);
    if (Shown(w.pin)) return Tap(w.closePin);
    return Finish(refs);
  };
  if (exchangeDone_) {
    if (Shown(w.login)) return Tap(w.closeLogin);
    if (Shown(w.pin)) return Tap(w.closePin);
    return Finish(refs);
  }
  if (Shown(w.login)) {
    // typed_ reaches 5 once Return has been handed out; error text seen before that is not taken
    // as an answer.
    if (w.loginError && !w.loginError->text.empty() && typed_ >= 5) {
      return giveUp("the sign-in was refused");
    }
    switch (typed_) {
      case 0:
        ++typed_;
        return Tap(w.email);
      case 1:
        ++typed_;
        return Type(wallet_.email);
      case 2:
        ++typed_;
        return Key(engine::Key::kTab);
      case 3:
        ++typed_;
        return Type(wallet_.password);
      case 4:
        ++typed_;
        return Key(engine::Key::kReturn);
      default:
        // waited_ is not reset between the two waits, so they share one budget: 100 steps spent
        // here leave 20 for the exchange.
        if (++waited_ > kWalletPatienceSteps) return giveUp("no answer to the sign-in");
        return {};
    }
  }
  if (Shown(w.pin)) {
    if (w.pinError && !w.pinError->text.empty()) return giveUp("the exchange was refused");
    if (!accessPressed_) {
      if (pinTapped_ < wallet_.pin.size()) {
        const char digit = wallet_.pin[pinTapped_++];
        // The range check also guards the index below: '7' picks digits[7], while a letter would
        // reach outside the keypad.
        if (digit < '0' || digit > '9') return giveUp("the PIN is not digits");
        return Tap(w.digits[static_cast<size_t>(digit - '0')]);
      }
      accessPressed_ = true;
      return Tap(w.access);
    }
    if (++waited_ > kWalletPatienceSteps) return giveUp("no answer to the exchange");
    return {};
  }
  if (accessPressed_) {
    // The PIN panel closed after Access: the exchange went through.
    exchangeDone_ = true;
    return Finish(refs);
  }
  if (shop.starsTab && !shop.starsTab->isOn()) return Tap(shop.starsTab);
  if (typed_ > 0) return giveUp("the sign-in panel closed");
  return Tap(w.exchange50);
}

}  // namespace app
