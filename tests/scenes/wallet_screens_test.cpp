// The wallet screens through the real scene against the real local wallet
// service over TLS on 127.0.0.1: sign-in by typing, the PIN keypad, the
// exchange and its star grant, and the failures a player can meet.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/key_codes.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "framework/toast/toast.h"
#include "main_scene_fixture.h"
#include "platform/connectivity/device_network.h"
#include "platform/credentials/credential_store.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings_store.h"
#include "screens/currency_controller.h"
#include "wallet/api_manager.h"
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

  /// Home, then the shop's star tab, with the connection checked.
  void OpenStarStore() {
    LoadMain();
    Frames(70);  // the splash has gone and the probe has answered
    RunNetwork([] { return false; }, 30);
    Tap(refs().shop.openButton);
    Tap(refs().shop.starsTab);
    ASSERT_TRUE(refs().shop.starsPanel->activeInHierarchy());
  }
  /// Frames, waiting on the HTTP client between them, until `done` holds.
  template <typename Pred>
  bool RunNetwork(Pred done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
      services_->http().WaitForActivity(5);
    }
    return done();
  }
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
