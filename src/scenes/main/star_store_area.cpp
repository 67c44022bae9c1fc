// The shop's star-store tab: the two exchanges of wallet money for stars, the
// wallet sign-in button and the hint that goes once the player signed in;
// and the sign-in prompt on the home frame.
#include <string>

#include "engine/game_object.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "game/main_controller.h"
#include "scenes/main/main_build.h"
#include "scenes/main/shop_looks.h"
#include "wallet/login_controller.h"
#include "wallet/stars_bay_manager.h"
#include "wallet/tallyvo_shop_controller.h"
#include "wallet/tallyvo_shop_view.h"

namespace scenes::main_scene {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;

namespace {

/// An exchange button: the wallet amount, an arrow and the stars it buys,
/// and under them a line that says what the amount is paid in.
engine::Button* ExchangeButton(Build& b, GameObject* parent, int amount, Vec2 pos) {
  const std::string caption = std::to_string(amount) + "  \xE2\x86\x92  " +
                              std::to_string(StarsBayManager::StarsFor(amount));
  engine::Button* button = b.ui.TextButton(parent, "Exchange" + std::to_string(amount), "green",
                                           pos, {620, 150}, "", 64);
  GameObject* o = &button->gameObject();
  b.ui.Label(o, "Amounts", {0, 26}, {620, 80}, caption, 58);
  b.ui.PictureElement(o, "Star", "star", {230, 26}, {76, 76});
  engine::Text* unit = b.ui.Label(o, "Unit", {0, -28}, {560, 44},
                                  std::to_string(amount) + " of your Tallyvo wallet money", 28);
  unit->bold = false;
  TallyvoShopView* view = b.refs.wallet.shopView;
  ui::OnClick(button, view, [view, amount] { view->OnExChangeButtonClick(amount); });
  return button;
}

}  // namespace

void BuildStarStore(Build& b, GameObject* panel) {
  WalletSceneRefs& w = b.refs.wallet;
  b.ui.Label(panel, "Heading", {0, 270}, {800, 90}, "TALLYVO WALLET", 56, TextAnchor::kMiddleCenter,
             ui::kTextGold);
  // The hint and the sign-in button, shown only while signed out: the sign-in
  // hides them, and each showing of the tab checks again.
  GameObject* signedOut = b.ui.Element(panel, "SignedOut", {0, 0}, {900, 1400});
  engine::Text* hint =
      b.ui.Label(signedOut, "SignInHint", {0, 170}, {780, 110},
                 "Sign in with your Tallyvo wallet and pay with its money for stars.", 40);
  hint->bold = false;
  panel->AddComponent<ShownWhileSignedOut>()->target = signedOut;
  w.signInHint = signedOut;
  w.shopController->_logo_DB = w.signInHint;
  w.shopController->storeScreen = panel;
  w.exchange50 = ExchangeButton(b, panel, 50, {0, 20});
  w.exchange250 = ExchangeButton(b, panel, 250, {0, -150});
  w.signInButton =
      b.ui.TextButton(signedOut, "WalletSignIn", "blue", {0, -320}, {620, 120}, "SIGN IN", 56);
  TallyvoShopView* view = w.shopView;
  ui::OnClick(w.signInButton, view, [view] { view->DailyLoginButtonClick(); });
}

void BuildLoginPrompt(Build& b, GameObject* homeFrame) {
  WalletSceneRefs& w = b.refs.wallet;
  engine::Button* prompt = b.ui.TextButton(homeFrame, "WalletPrompt", "blue", {0, -262}, {560, 76},
                                           "SIGN IN FOR STARS", 40);
  // Opens the star store and its sign-in, as the player would from the shop.
  MainController* mc = b.mc;
  engine::Toggle* starsTab = b.refs.shop.starsTab;
  TallyvoShopView* view = w.shopView;
  ui::OnClick(prompt, mc, [mc, starsTab, view] {
    mc->ShowShop();
    if (starsTab) starsTab->SetIsOn(true);
    view->DailyLoginButtonClick();
  });
  w.loginPrompt = &prompt->gameObject();
  homeFrame->AddComponent<LoginController>()->_login = w.loginPrompt;
}

}  // namespace scenes::main_scene
