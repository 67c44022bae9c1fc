// The wallet: the client bound to the game's HTTP client and credential
// store, the exchange controller and the star grant on an object that lives
// as long as the scene, and the sign-in and PIN panels on their own canvas
// over the frames.
#include <string>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "engine/scene.h"
#include "platform/connectivity/connectivity.h"
#include "scenes/main/main_build.h"
#include "scenes/services.h"
#include "wallet/api_manager.h"
#include "wallet/login_tallyvo_controller.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/pin_tallyvo_controller.h"
#include "wallet/pin_tallyvo_view.h"
#include "wallet/stars_bay_manager.h"
#include "wallet/tallyvo_shop_controller.h"
#include "wallet/tallyvo_shop_view.h"

namespace scenes::main_scene {

using engine::GameObject;
using engine::InputField;
using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr uint32_t kErrorText = 0xff8a8a;
constexpr uint32_t kSuccessText = 0x7cffb2;

/// Where the plates sit: exactly over the shop's panel (the frames they open
/// from), so nothing of it peeks out around them.
constexpr Vec2 kPlatePosition{0, 40};
// Offsets inside a plate count from its middle, so its edges lie at y 700 and -700 and the title
// at 590. The PIN panel's keypad and refusal repeat 1400 as a literal and have to change with
// this.
constexpr float kPlateHeight = 1400;
/// Lines and fields keep this width, clear of the plate's frame.
constexpr float kInnerWidth = 700;

/// A panel over everything else that takes every touch: the dim, the plate
/// and its title, narrow enough to stay clear of the close button.
GameObject* WalletPanel(Build& b, GameObject* canvas, const char* name, const char* title,
                        GameObject** plateOut) {
  // Two objects go back to the caller: the returned panel, which carries the view and is switched
  // on and off as a whole, and the plate through `plateOut`, which is the parent for the content.
  GameObject* panel = b.ui.Fill(canvas, name);
  panel->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0b1024, 0.75f);
  GameObject* plate = b.ui.Element(panel, "Plate", kPlatePosition, {900, kPlateHeight});
  // The picture lets touches through, so one on a bare part of the plate lands on the dim behind
  // it and goes no further.
  b.ui.Picture(plate, "ui/panel")->raycastTarget = false;
  b.ui.Label(plate, "Title", {0, kPlateHeight / 2 - 110}, {640, 110}, title, 56,
             TextAnchor::kMiddleCenter, ui::kTextGold)
      ->wrap = false;
  *plateOut = plate;
  return panel;
}

/// A line of text that wraps inside the plate and never paints past it.
engine::Text* Line(Build& b, GameObject* parent, const char* name, Vec2 pos, float height,
                   const std::string& text, float size, uint32_t rgb = ui::kTextLight) {
  engine::Text* t = b.ui.Label(parent, name, pos, {kInnerWidth, height}, text, size,
                               TextAnchor::kMiddleCenter, rgb);
  t->bold = false;
  t->keepInside = true;
  return t;
}

/// A white entry box with its caption above it, both inset from the frame,
/// the typed text inset from the box's edges.
InputField* Field(Build& b, GameObject* parent, const char* name, const char* caption, Vec2 pos,
                  InputField::ContentType type, int limit) {
  // The caption is 16 narrower than the box and moved right by 8, so its left edge is 16 inside
  // the box's while the right edges meet at 350. For a field at y 270 the box ends at 325 and the
  // caption starts at 330.
  b.ui.Label(parent, std::string(name) + "Caption", pos + Vec2{8, 95}, {kInnerWidth - 16, 70},
             caption, 42, TextAnchor::kMiddleLeft);
  GameObject* box = b.ui.Element(parent, name, pos, {kInnerWidth, 110});
  box->AddComponent<engine::Image>()->color = engine::Color::Hex(0xf2f4fa);
  // 60 narrower than the box and centred in it, which leaves 30 free on either side of the typed
  // text.
  engine::Text* text = b.ui.Label(box, "Text", {0, 0}, {kInnerWidth - 60, 100}, "", 46,
                                  TextAnchor::kMiddleLeft, ui::kTextDark);
  text->bold = false;
  text->wrap = false;
  auto* field = box->AddComponent<InputField>();
  field->textComponent = text;
  field->contentType = type;
  field->characterLimit = limit;
  return field;
}

// Builds the sign-in form and the password reset as two layers of one plate. Each widget is stored
// in `w` first and then handed to the view, so both point at the same objects.
void BuildLoginPanel(Build& b, GameObject* canvas, WalletSceneRefs& w,
                     LoginTallyvoController* controller) {
  GameObject* plate = nullptr;
  GameObject* panel = WalletPanel(b, canvas, "LoginPanel", "TALLYVO WALLET", &plate);
  auto* view = panel->AddComponent<LoginTallyvoView>();
  view->logincontroller = controller;

  GameObject* form = b.ui.Element(plate, "Form", {0, 0}, {900, kPlateHeight});
  w.email = Field(b, form, "Email", "E-MAIL", {0, 270}, InputField::ContentType::kStandard, 254);
  w.email->autocomplete = "email";
  w.password =
      Field(b, form, "Password", "PASSWORD", {0, 50}, InputField::ContentType::kPassword, 128);
  w.loginError = Line(b, form, "Error", {0, -45}, 100, "", 40, kErrorText);
  w.loginButton = b.ui.TextButton(form, "SignIn", "green", {0, -175}, {560, 140}, "SIGN IN", 60);
  w.forgotButton =
      b.ui.TextButton(form, "Forgot", "blue", {0, -320}, {560, 100}, "FORGOT PASSWORD?", 40);
  w.loginDownload =
      b.ui.TextButton(form, "Download", "orange", {0, -470}, {680, 110}, "GET THE TALLYVO APP", 40);

  GameObject* forgot = b.ui.Element(plate, "Forgot", {0, 0}, {900, kPlateHeight});
  Line(b, forgot, "Info", {0, 400}, 160,
       "Enter the e-mail of your Tallyvo account and we will send you a link to reset the "
       "password.",
       40);
  w.forgotEmail =
      Field(b, forgot, "Email", "E-MAIL", {0, 200}, InputField::ContentType::kStandard, 254);
  w.forgotEmail->autocomplete = "email";
  w.forgotError = Line(b, forgot, "Error", {0, 60}, 100, "", 40, kErrorText);
  w.forgotSuccess = Line(b, forgot, "Success", {0, -50}, 130, "", 38, kSuccessText);
  w.submitForgot = b.ui.TextButton(forgot, "Send", "green", {0, -200}, {560, 140}, "SEND", 60);
  w.closeForgot = b.ui.TextButton(forgot, "Back", "blue", {0, -360}, {560, 110}, "BACK", 50);
  // The reset layer covers the same area as the form, so it starts hidden and the form is what
  // shows first.
  forgot->SetActive(false);

  // A child of the plate, not of either layer, so it stays when the reset layer is switched. At
  // 130 wide it starts at x 325, just past the title's edge at 320; a wider title would run under
  // it.
  w.closeLogin = b.ui.IconButton(plate, "Close", "red", "close", {390, 640}, 130);
  // Back to the form starts it afresh: no error of an earlier try is left.
  engine::Text* loginError = w.loginError;
  ui::OnClick(w.closeForgot, loginError, [loginError] { loginError->text.clear(); });

  view->email = w.email;
  view->password = w.password;
  view->loginButton = w.loginButton;
  view->closePanel = w.closeLogin;
  view->incorrectLabel = w.loginError;
  view->forgotButton = w.forgotButton;
  view->forgotPanel = forgot;
  view->submitemail = w.forgotEmail;
  view->closeForgot = w.closeForgot;
  view->submitForgot = w.submitForgot;
  view->errorForgot = w.forgotError;
  view->succesForgot = w.forgotSuccess;
  view->downloadButton = w.loginDownload;
  // BuildWallet reads this as soon as the panel is built, to link the controller and the shop view
  // to it.
  w.login = view;
  // The dim goes with the panel; left active, it would cover the frames and take their touches
  // from the start.
  panel->SetActive(false);
}

// The keypad and the refusal are two layers of one plate, handed to the view as `acessPanel` and
// `blockPanel`. Both are left active here; only the panel around them is hidden.
void BuildPinPanel(Build& b, GameObject* canvas, WalletSceneRefs& w,
                   PinTallyvoController* controller) {
  GameObject* plate = nullptr;
  GameObject* panel = WalletPanel(b, canvas, "PinPanel", "WALLET PIN", &plate);
  auto* view = panel->AddComponent<PinTallyvoView>();
  view->pincontroller = controller;
  // A plain pointer into the services, whose destructor unloads the active scene before it
  // destroys the input system.
  view->input = &b.services.input();

  GameObject* keypad = b.ui.Element(plate, "Keypad", {0, 0}, {900, 1400});
  GameObject* box = b.ui.Element(keypad, "Pin", {0, 400}, {460, 120});
  box->AddComponent<engine::Image>()->color = engine::Color::Hex(0xf2f4fa);
  engine::Text* shown =
      b.ui.Label(box, "Text", {0, 0}, {420, 110}, "", 64, TextAnchor::kMiddleCenter, ui::kTextDark);
  w.pinField = box->AddComponent<InputField>();
  w.pinField->textComponent = shown;
  w.pinField->contentType = InputField::ContentType::kPin;
  // The limit is the controller's own constant, so the box and the controller agree on the longest
  // PIN.
  w.pinField->characterLimit = PinTallyvoController::kMaxDigits;
  // The keypad types; the box only shows.
  w.pinField->interactable = false;
  // Keeps the box white although the field is not interactable.
  w.pinField->disabledColor = engine::Color::White();
  for (int digit = 0; digit <= 9; ++digit) {
    // k is the slot in a grid three wide, counted from the top left. Digit 5 gets k 4, column 1,
    // row 1, so x 0 and y 80; digit 0 gets k 10, column 1, row 3, so x 0 and y -220. Slot 9 stays
    // empty and slot 11 is the delete key's, placed by hand below; it must move along if the
    // spacing changes.
    const int k = digit == 0 ? 10 : digit - 1;  // 1 2 3 / 4 5 6 / 7 8 9 / 0
    const Vec2 at{-220.0f + 220.0f * static_cast<float>(k % 3),
                  230.0f - 150.0f * static_cast<float>(k / 3)};
    const std::string text = std::to_string(digit);
    // Indexed by the digit itself, not by its slot: `digits[0]` is the key in the bottom row.
    w.digits[static_cast<size_t>(digit)] =
        b.ui.TextButton(keypad, "Key" + text, "purple", at, {190, 130}, text, 64);
    // `text` is captured by value because it ends with this turn of the loop, long before a click.
    ui::OnClick(w.digits[static_cast<size_t>(digit)], view,
                [view, text] { view->NumberButtonClick(text); });
  }
  // A phone has no Backspace: the key beside 0 takes the last digit away.
  w.deleteKey = b.ui.TextButton(keypad, "KeyDelete", "purple", {220, -220}, {190, 130},
                                "\xE2\x8C\xAB", 64);  // U+232B erase to the left
  ui::OnClick(w.deleteKey, view, [view] { view->DeleteButtonClick(); });
  w.access = b.ui.TextButton(keypad, "Access", "green", {0, -400}, {520, 140},
                             PinTallyvoView::kAccessCaption, 60);

  GameObject* refusal = b.ui.Element(plate, "Refusal", {0, 0}, {900, 1400});
  // Made with Label and not Line, which would turn the bold off; so `keepInside` has to be set
  // here by hand.
  w.pinError = b.ui.Label(refusal, "Error", {0, 330}, {kInnerWidth, 130}, "", 60,
                          TextAnchor::kMiddleCenter, kErrorText);
  w.pinError->keepInside = true;
  w.pinExplanation = Line(b, refusal, "Explanation", {0, 130}, 240, "", 44);
  // A child of the plate, so switching the refusal layer does not switch this button. It spans y
  // -80 to -220, across the keypad's two lowest rows, and so must not show together with the keys.
  w.tryAgain = b.ui.TextButton(plate, "TryAgain", "blue", {0, -150}, {520, 140}, "TRY AGAIN", 56);
  // Above the plate's thicker bottom edge.
  w.pinDownload = b.ui.TextButton(plate, "Download", "orange", {0, -545}, {680, 110},
                                  "GET THE TALLYVO APP", 40);
  w.closePin = b.ui.IconButton(plate, "Close", "red", "close", {390, 650}, 130);

  view->pinInputField = w.pinField;
  view->AccessButton = w.access;
  // Looks up the label TextButton made inside the button, so the view can reach the caption as
  // well as the button.
  view->accessCaption = w.access->gameObject().GetComponentInChildren<engine::Text>();
  view->closeButton = w.closePin;
  view->tryAgainButton = w.tryAgain;
  view->DownloadButton = w.pinDownload;
  view->errorLabel = w.pinError;
  view->descriptionError = w.pinExplanation;
  view->acessPanel = keypad;
  view->blockPanel = refusal;
  w.pin = view;
  // The PIN controller gets its view here, while the sign-in controller gets its own in
  // BuildWallet.
  controller->pinView = view;
  panel->SetActive(false);
}

}  // namespace

// Has to run before BuildStarStore and BuildLoginPrompt: the first writes through
// `w.shopController`, and both capture `w.shopView` in their click handlers. The services must be
// completely made by then, since their HTTP client, credentials, exchange desk, connectivity and
// input are used here.
void BuildWallet(Build& b) {
  WalletSceneRefs& w = b.refs.wallet;
  const platform::DeploymentSettings& settings = b.services.deployment();
  platform::Connectivity* connectivity = &b.services.connectivity();
  // Captures the pointer and not `b`, as the views call this long after the build. It asks anew on
  // each call, so the answer follows the network's state.
  auto networkReachable = [connectivity] { return connectivity->IsReachable(); };

  // The controllers sit on this object, apart from the canvas, so hiding a panel does not
  // deactivate them.
  GameObject* root = b.scene.CreateObject("Wallet");
  w.api = root->AddComponent<wallet::APIManager>();
  // The exchange desk belongs to the services, not to this object, so an exchange on its way does
  // not depend on the scene; the services' destructor finishes it before unloading the scene.
  w.api->Bind(b.services.http(), b.services.credentials(), settings, &b.services.exchanges());
  w.shopController = root->AddComponent<TallyvoShopController>();
  w.starsBay = root->AddComponent<StarsBayManager>();
  auto* loginController = root->AddComponent<LoginTallyvoController>();
  loginController->storePage = settings.walletLoginStorePage;
  loginController->shopController = w.shopController;
  auto* pinController = root->AddComponent<PinTallyvoController>();
  pinController->storePage = settings.walletPinStorePage;
  pinController->_shopController = w.shopController;
  w.shopView = root->AddComponent<TallyvoShopView>();
  w.shopView->_shopController = w.shopController;
  w.shopView->networkReachable = networkReachable;
  // The shop view and its controller point at each other, so both must exist before either link is
  // set.
  w.shopController->_shopView = w.shopView;
  w.shopController->pinController = pinController;

  GameObject* canvas = b.scene.CreateObject("Wallet Canvas");
  canvas->AddComponent<engine::RectTransform>()->StretchToParent();
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kWalletCanvas;
  // The two panel builders set `w.login` and `w.pin`; the links below read them and must stay
  // after these calls.
  BuildLoginPanel(b, canvas, w, loginController);
  BuildPinPanel(b, canvas, w, pinController);
  w.login->networkReachable = networkReachable;
  loginController->loginview = w.login;
  w.shopView->loginPanel = w.login;
  w.shopView->pinPanel = w.pin;
}

}  // namespace scenes::main_scene
