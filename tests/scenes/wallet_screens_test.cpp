// The wallet screens through the real scene against the real local wallet
// service over TLS on 127.0.0.1: sign-in by typing, the PIN keypad, the
// exchange and its star grant, and the failures a player can meet.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/key_codes.h"
#include "engine/render/input_field.h"
#include "engine/render/native_text_box.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "framework/toast/toast.h"
#include "main_scene_fixture.h"
#include "platform/connectivity/device_network.h"
#include "platform/credentials/credential_store.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings_store.h"
#include "wallet/api_manager.h"
#include "wallet/currency_controller.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/pin_tallyvo_controller.h"
#include "wallet/pin_tallyvo_view.h"
#include "wallet/tallyvo_shop_controller.h"
#include "wallet/tls_test_support.h"
#include "wallet_server.h"

namespace scenes_test {
namespace {

constexpr const char* kEmail = "pilot@nimbora.test";
constexpr const char* kPassword = "correct horse & battery=staple";
constexpr const char* kPin = "0427";  // sent as 427

/// The local wallet service on a free port, with one account holding 1000.
class LocalWalletService {
 protected:
  explicit LocalWalletService(bool probeReachable) {
    walletdev::WalletServerOptions options;
    options.certFile = testsupport::TrustedCerts().certFile;
    options.keyFile = testsupport::TrustedCerts().keyFile;
    options.dbPath = (walletDir.path() / "wallet.db").string();
    options.pbkdf2Iterations = 1000;
    options.logRequests = false;
    service = std::make_unique<walletdev::WalletServer>(options);
    service->db().EnsureAccount(kEmail, kPassword, 427, 1000);
    const int port =
        runner.Start([this] { return service->Bind(0); }, [this] { service->Serve(); },
                     [this] { return service->IsRunning(); }, [this] { service->Stop(); });
    deployment.walletBaseUrl = "https://127.0.0.1:" + std::to_string(port);
    deployment.caFile = testsupport::TrustedCerts().caFile;
    deployment.httpConnectTimeoutSeconds = 5;
    // Long enough for a busy machine; only the silent-service case waits it out.
    deployment.httpStallTimeoutSeconds = 3;
    deployment.httpRequestTimeoutSeconds = 20;
    deployment.httpMaxBodyBytes = 64 * 1024;
    // Port 1 refuses every connection: a device with no network.
    deployment.connectivityProbeUrl =
        probeReachable ? deployment.walletBaseUrl + "/api/v1/ping" : "https://127.0.0.1:1/";
    deployment.connectivityCacheSeconds = 5;
    deployment.walletLoginStorePage = "https://store.test/wallet-from-sign-in";
    deployment.walletPinStorePage = "https://store.test/wallet-from-pin";
  }
  int64_t WalletBalance() { return service->db().FindAccount(kEmail)->balance; }
  int64_t Purchases() { return service->db().PurchaseCount(service->db().FindAccount(kEmail)->id); }

  testsupport::TempDir walletDir;
  std::unique_ptr<walletdev::WalletServer> service;
  testsupport::BackgroundServer runner;
  platform::DeploymentSettings deployment;
};

/// A device with no network of any kind (no interface up but loopback).
class NoNetwork final : public platform::DeviceNetwork {
 public:
  bool HasNetwork() const override { return false; }
};
using DeviceFactory = std::function<std::unique_ptr<platform::DeviceNetwork>()>;

class WalletScreensTest : protected LocalWalletService, public MainSceneTest {
 protected:
  explicit WalletScreensTest(bool probeReachable = true)
      : LocalWalletService(probeReachable),
        MainSceneTest(deployment, probeReachable ? DeviceFactory{} : DeviceFactory{[] {
                        return std::make_unique<NoNetwork>();
                      }}) {}

  const scenes::WalletSceneRefs& w() const { return refs().wallet; }
  void Type(const std::string& text) {
    input().InjectText(text);
    Frames(1);
  }
  void Key(int key) {
    input().InjectKey(key);
    Frames(1);
  }
  bool Shown(const engine::Behaviour* b) const { return b->gameObject().activeInHierarchy(); }
  /// Types the e-mail, Tab, the password and Enter, as on a keyboard.
  void TypeSignIn(const std::string& password) {
    Tap(w().email);
    Type(kEmail);
    Key(engine::Key::kTab);
    Type(password);
    Key(engine::Key::kReturn);
  }
  void TapPin(const std::string& digits) {
    for (char d : digits) Tap(w().digits[static_cast<size_t>(d - '0')]);
  }
  bool WaitForPinAnswer() {
    return RunNetwork([this] { return !w().pin->pincontroller->sending(); });
  }
  int StoredCoinsOnDisk() const {
    auto store = platform::SettingsStore::Open(dir_.File("data") + "/settings.db");
    return store ? store->GetInt("coins", 0) : -1;
  }
  std::string ToastText() const {
    if (!Toast::instance || !Toast::instance->isShowing) return "";
    return Toast::instance->messageTransform->gameObject().GetComponent<engine::Text>()->text;
  }
};

TEST_F(WalletScreensTest, ASignedOutExchangeSignsInThenPaysOnceWithTheKeypad) {
  OpenStarStore();
  Tap(w().exchange50);
  ASSERT_TRUE(Shown(w().login));
  EXPECT_FALSE(Shown(w().pin));

  TypeSignIn(kPassword);
  // The password shows as bullets only.
  EXPECT_EQ(w().password->DisplayText().find("correct"), std::string::npos);
  ASSERT_TRUE(RunNetwork([this] { return !Shown(w().login); }));
  ASSERT_TRUE(Shown(w().pin)) << "the pending exchange goes on to the PIN";
  EXPECT_FALSE(w().signInHint->activeSelf());

  // Five presses keep four digits.
  TapPin(std::string(kPin) + "9");
  EXPECT_EQ(w().pin->pincontroller->pinValue, kPin);
  EXPECT_EQ(w().pinField->DisplayText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");

  // A second Access while the first is on its way sends nothing more.
  Tap(w().access);
  EXPECT_TRUE(w().pin->pincontroller->sending());
  EXPECT_EQ(w().access->gameObject().GetComponentInChildren<engine::Text>()->text, "SENDING...");
  Tap(w().access);
  ASSERT_TRUE(WaitForPinAnswer());
  RunNetwork([this] { return !Shown(w().pin); }, 30);
  EXPECT_FALSE(Shown(w().pin));
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(ToastText(), "+10 stars added for 50 of your wallet money");
  EXPECT_EQ(StoredCoinsOnDisk(), 10);
  EXPECT_EQ(WalletBalance(), 950);
  EXPECT_EQ(Purchases(), 1);
  EXPECT_EQ(w().shopController->exchangeValue, 0);

  // Signed in now: 250 goes straight to the keypad and gives 50 stars.
  Tap(w().exchange250);
  ASSERT_TRUE(Shown(w().pin));
  EXPECT_EQ(w().pinField->text(), "");
  TapPin(kPin);
  Tap(w().access);
  ASSERT_TRUE(WaitForPinAnswer());
  EXPECT_EQ(CurrencyController::GetBalance(), 60);
  EXPECT_EQ(WalletBalance(), 700);
}

TEST_F(WalletScreensTest, TheKeypadsDeleteKeyTakesTheLastDigitAwayAndTheCorrectedPinPays) {
  OpenStarStore();
  Tap(w().exchange50);
  TypeSignIn(kPassword);
  ASSERT_TRUE(RunNetwork([this] { return !Shown(w().login); }));
  ASSERT_TRUE(Shown(w().pin));
  ASSERT_NE(w().deleteKey, nullptr);

  TapPin("98");
  Tap(w().deleteKey);
  EXPECT_EQ(w().pin->pincontroller->pinValue, "9");
  EXPECT_EQ(w().pinField->DisplayText(), "\xE2\x80\xA2");
  // More presses than digits leave an empty PIN, nothing less.
  Tap(w().deleteKey);
  Tap(w().deleteKey);
  EXPECT_EQ(w().pin->pincontroller->pinValue, "");
  EXPECT_EQ(w().pinField->DisplayText(), "");

  TapPin(kPin);
  Tap(w().access);
  ASSERT_TRUE(WaitForPinAnswer());
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(Purchases(), 1);
}

/// What a platform's own text box (the browser's input over the field) is
/// asked to do; the browser itself plays it in scripts/test-web.
class BoxLog final : public engine::NativeTextBox {
 public:
  BoxLog() { Install(this); }
  ~BoxLog() override { Install(nullptr); }
  void Open(const engine::NativeTextBoxRequest& r) override {
    opened.push_back(r);
    isOpen = true;
  }
  void Sync(const std::string& text) override { synced.push_back(text); }
  void Close() override {
    ++closes;
    isOpen = false;
  }
  std::vector<engine::NativeTextBoxRequest> opened;
  std::vector<std::string> synced;
  int closes = 0;
  bool isOpen = false;
};

TEST_F(WalletScreensTest, APlatformsTextBoxFollowsTheFocusedFieldAndClosesWithThePanel) {
  using Kind = engine::NativeTextBoxRequest::Kind;
  BoxLog box;
  OpenStarStore();
  Tap(w().exchange50);
  ASSERT_TRUE(Shown(w().login));
  EXPECT_TRUE(box.opened.empty()) << "nothing opens before a field is tapped";

  Tap(w().email);
  ASSERT_EQ(box.opened.size(), 1u);
  EXPECT_EQ(box.opened[0].kind, Kind::kEmail);
  EXPECT_EQ(box.opened[0].autocomplete, "email");
  // Over the field, in the pointer's coordinates.
  const engine::Rect field =
      w().email->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
  const engine::Vec2 topLeft = ScreenOf({field.x, field.y + field.height});
  EXPECT_NEAR(box.opened[0].screenRect.x, topLeft.x, 0.5);
  EXPECT_NEAR(box.opened[0].screenRect.y, topLeft.y, 0.5);
  EXPECT_GT(box.opened[0].screenRect.width, box.opened[0].screenRect.height);
  // The box hears the field's own text after each change, control
  // characters filtered out, and Backspace's result.
  Type("pilot\t@");
  Key(engine::Key::kBackspace);
  EXPECT_EQ(box.synced, (std::vector<std::string>{"pilot@", "pilot"}));
  Type(std::string(kEmail).substr(5));

  // Another field takes the box over (the press on it ended the first
  // field's focus in between: a platform may close and open again).
  Tap(w().password);
  ASSERT_EQ(box.opened.size(), 2u);
  EXPECT_EQ(box.opened[1].kind, Kind::kPassword);
  EXPECT_EQ(box.opened[1].autocomplete, "current-password");
  EXPECT_EQ(box.opened[1].text, "");
  EXPECT_TRUE(box.isOpen);
  Type(kPassword);
  // Enter ends the edit and signs in: the box closes, and the panel closing
  // after the answer leaves it closed.
  Key(engine::Key::kReturn);
  EXPECT_FALSE(box.isOpen);
  ASSERT_TRUE(RunNetwork([this] { return !Shown(w().login); }));
  EXPECT_FALSE(box.isOpen);
  EXPECT_EQ(box.opened.size(), 2u);

  // The keypad's box only shows the PIN: no keyboard for it.
  ASSERT_TRUE(Shown(w().pin));
  Tap(w().pinField);
  EXPECT_EQ(box.opened.size(), 2u);
}

TEST_F(WalletScreensTest, ClosingThePanelClosesTheTextBoxOfItsFocusedField) {
  BoxLog box;
  OpenStarStore();
  Tap(w().exchange50);
  Tap(w().email);
  ASSERT_TRUE(box.isOpen);
  Tap(w().closeLogin);
  EXPECT_FALSE(Shown(w().login));
  EXPECT_FALSE(box.isOpen);
  EXPECT_EQ(box.closes, 1);
}

TEST_F(WalletScreensTest, TheSignInButtonSignsInWithoutOpeningThePin) {
  OpenStarStore();
  EXPECT_FALSE(w().api->CheckAccessToken());
  Tap(w().signInButton);
  ASSERT_TRUE(Shown(w().login));
  // A wrong password: the service's own text, and nothing stored.
  TypeSignIn("wrong");
  ASSERT_TRUE(RunNetwork([this] { return !w().loginError->text.empty(); }));
  EXPECT_EQ(w().loginError->text, "Incorrect email or password.");
  EXPECT_EQ(services_->credentials().GetString("access_token", ""), "");
  // Typing clears the error; reopening shows empty fields.
  Tap(w().password);
  Type("x");
  EXPECT_EQ(w().loginError->text, "");
  Tap(w().closeLogin);
  Tap(w().signInButton);
  EXPECT_EQ(w().email->text(), "");
  EXPECT_EQ(w().password->text(), "");

  // Empty fields are refused here, without a request.
  Tap(w().loginButton);
  EXPECT_EQ(w().loginError->text, "Incorrect email or password.");

  TypeSignIn(kPassword);
  ASSERT_TRUE(RunNetwork([this] { return !Shown(w().login); }));
  Frames(5);
  EXPECT_FALSE(Shown(w().pin));
  EXPECT_FALSE(w().signInHint->activeSelf());
  EXPECT_TRUE(w().api->CheckAccessToken());
  // Shown again while signed in, the tab has no SIGN IN left to press.
  Tap(refs().shop.charactersTab);
  Tap(refs().shop.starsTab);
  EXPECT_FALSE(w().signInButton->gameObject().activeInHierarchy());

  // The home frame's prompt is gone the next time home is shown.
  Tap(refs().shop.homeButton);
  EXPECT_FALSE(w().loginPrompt->activeInHierarchy());
  // 90 days on, the sign-in has run out and the prompt is back.
  wall.Advance(91 * 86400.0);
  Tap(refs().shop.openButton);
  Tap(refs().shop.homeButton);
  EXPECT_TRUE(w().loginPrompt->activeInHierarchy());
  // And so is the star store's SIGN IN.
  Tap(refs().shop.openButton);
  Tap(refs().shop.starsTab);
  EXPECT_TRUE(w().signInButton->gameObject().activeInHierarchy());
}

TEST_F(WalletScreensTest, OnlyTheLatestSignInAnswerIsShown) {
  OpenStarStore();
  Tap(w().exchange50);
  TypeSignIn(kPassword);  // sent
  // Before its answer (no frame has passed) the player changes the password
  // and presses again.
  w().password->SetText("wrong");
  w().login->LoginButtonAction();
  ASSERT_TRUE(RunNetwork([this] { return !w().loginError->text.empty(); }));
  Frames(10);
  EXPECT_EQ(w().loginError->text, "Incorrect email or password.");
  EXPECT_TRUE(Shown(w().login));
  EXPECT_FALSE(Shown(w().pin)) << "the older answer must not move the panel on";
}

TEST_F(WalletScreensTest, ARefusedPinShowsTheServiceTextAndTryAgainEmptiesTheKeypad) {
  OpenStarStore();
  Tap(w().exchange50);
  TypeSignIn(kPassword);
  ASSERT_TRUE(RunNetwork([this] { return Shown(w().pin); }));
  TapPin("1111");
  Tap(w().access);
  ASSERT_TRUE(WaitForPinAnswer());
  EXPECT_EQ(w().pinError->text, "Invalid PIN.");
  EXPECT_EQ(w().pinExplanation->text,
            "Your Wallet PIN entered is incorrect. Please go to the settings tab in Tallyvo to "
            "reset your Wallet PIN.");
  EXPECT_EQ(w().pin->pincontroller->pinValue, "");
  EXPECT_TRUE(Shown(w().tryAgain));
  EXPECT_FALSE(Shown(w().access));

  Tap(w().tryAgain);
  EXPECT_TRUE(Shown(w().access));
  EXPECT_FALSE(Shown(w().tryAgain));
  EXPECT_EQ(w().pinError->text, "");
  EXPECT_EQ(w().pinExplanation->text, "");
  EXPECT_EQ(w().pinField->text(), "");
  // The amount is still pending; typed on a keyboard this time.
  for (char d : std::string(kPin)) Key(d);
  Key(engine::Key::kReturn);
  ASSERT_TRUE(WaitForPinAnswer());
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(WalletBalance(), 950);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);

  // Closing the panel clears a half-typed PIN.
  Tap(w().exchange50);
  TapPin("12");
  Tap(w().closePin);
  Tap(w().exchange50);
  EXPECT_EQ(w().pinField->text(), "");
  EXPECT_EQ(w().pin->pincontroller->pinValue, "");
}

TEST_F(WalletScreensTest, AnExchangeAcceptedWithTheStarTabHiddenStillCreditsOnce) {
  OpenStarStore();
  ASSERT_TRUE(
      services_->credentials().Set({{"access_token", ""}, {"expiration_date", "01/01/1970"}}));
  Tap(w().exchange50);
  TypeSignIn(kPassword);
  ASSERT_TRUE(RunNetwork([this] { return Shown(w().pin); }));
  TapPin(kPin);
  Tap(w().access);
  // The player closes the panel and leaves the star tab before the answer.
  Tap(w().closePin);
  Tap(refs().shop.charactersTab);
  ASSERT_FALSE(refs().shop.starsPanel->activeInHierarchy());
  ASSERT_TRUE(WaitForPinAnswer());
  Frames(10);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(Purchases(), 1);
}

TEST_F(WalletScreensTest, ASilentOrGarbledServiceIsOneClearFailureAndChargesNothing) {
  testsupport::TlsPeer peer{testsupport::TrustedCerts()};
  peer.server().Post(R"(/(\w+)/api/v1/wallet/purchase_third_party)",
                     [&peer](const httplib::Request& req, httplib::Response& res) {
                       if (req.matches[1] == "silent") peer.WaitForRelease();
                       res.status = 500;
                       res.set_content("\x01garbage<", "text/plain");
                     });
  peer.Start();
  OpenStarStore();
  ASSERT_TRUE(services_->credentials().Set(
      {{"access_token", "t"}, {"expiration_date", "2999-01-01T00:00:00"}}));
  struct Case {
    const char* mode;
    const char* text;
  } cases[] = {{"garbage", wallet::APIManager::kServiceUnavailableText},
               {"silent", wallet::APIManager::kNoReplyText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    w().api->API_END_POINT = peer.base() + "/" + c.mode + "/api/v1";
    Tap(w().exchange50);
    ASSERT_TRUE(Shown(w().pin));
    TapPin(kPin);
    Tap(w().access);
    ASSERT_TRUE(WaitForPinAnswer());
    EXPECT_EQ(w().pinError->text, c.text);
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    Tap(w().closePin);
  }
  EXPECT_EQ(WalletBalance(), 1000);
}

TEST_F(WalletScreensTest, ThePasswordResetSubPanel) {
  OpenStarStore();
  Tap(w().signInButton);
  Tap(w().forgotButton);
  ASSERT_TRUE(Shown(w().forgotEmail));
  EXPECT_FALSE(Shown(w().loginButton));
  Tap(w().submitForgot);
  EXPECT_EQ(w().forgotError->text, "Incorrect email");
  Tap(w().forgotEmail);
  Type(kEmail);
  EXPECT_EQ(w().forgotError->text, "");
  Key(engine::Key::kReturn);  // Enter sends
  ASSERT_TRUE(RunNetwork([this] { return !w().forgotSuccess->text.empty(); }));
  EXPECT_EQ(w().forgotSuccess->text,
            "If an account exists for this address, we have sent it a link to reset the "
            "password.");
  // Typing clears the error line, not the success line.
  Tap(w().forgotEmail);
  Type("x");
  EXPECT_FALSE(w().forgotSuccess->text.empty());
  Tap(w().closeForgot);
  EXPECT_TRUE(Shown(w().loginButton));
  EXPECT_EQ(w().forgotEmail->text(), "");
  EXPECT_EQ(w().forgotSuccess->text, "");
}

class OfflineWalletScreensTest : public WalletScreensTest {
 protected:
  OfflineWalletScreensTest() : WalletScreensTest(false) {}
};

TEST_F(OfflineWalletScreensTest, WithoutANetworkTheButtonsOnlySaySo) {
  OpenStarStore();
  Tap(w().exchange50);
  EXPECT_EQ(ToastText(), "No internet connection");
  EXPECT_FALSE(Shown(w().login));
  EXPECT_EQ(w().shopController->exchangeValue, 0);
  Frames(200);
  Tap(w().signInButton);
  EXPECT_EQ(ToastText(), "No internet connection");
  EXPECT_FALSE(Shown(w().login));

  // The sign-in panel checks again and sends nothing.
  w().login->VisibleState(true);
  TypeSignIn(kPassword);
  Frames(30);
  EXPECT_EQ(w().loginError->text, "No internet connection");
  EXPECT_FALSE(w().api->CheckAccessToken());
}

}  // namespace
}  // namespace scenes_test
