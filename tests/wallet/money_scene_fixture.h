#pragma once
// The real Main scene on the real services, against the local wallet service
// over TLS on 127.0.0.1 with one account holding 1000 and PIN 427. The
// service can be made to hold exchanges back (a gate its worker waits at
// before it takes the money), so a test can act while the game shows
// SENDING... and then let the answer come.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

#include "engine/key_codes.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "framework/toast/toast.h"
#include "platform/credentials/credential_store.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings_store.h"
#include "scenes/main_scene_fixture.h"
#include "wallet/api_manager.h"
#include "wallet/currency_controller.h"
#include "wallet/exchange_desk.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/pin_tallyvo_controller.h"
#include "wallet/pin_tallyvo_view.h"
#include "wallet/tallyvo_shop_controller.h"
#include "wallet/tls_test_support.h"
#include "wallet_server.h"

namespace money_test {

constexpr const char* kEmail = "pilot@nimbora.test";
constexpr const char* kPassword = "correct horse & battery=staple";
constexpr const char* kPin = "0427";
constexpr const char* kPurchasePath = "/api/v1/wallet/purchase_third_party";
constexpr const char* kLoginPath = "/api/v1/auth/login";

/// Holds the service's workers at chosen requests until opened.
class Gate {
 public:
  void Close(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    open_ = false;
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  /// Called by the service's worker with each request's path.
  void Pass(const std::string& path) {
    std::unique_lock lock(mutex_);
    if (path != path_) return;
    ++held_;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
  }
  int held() {
    std::lock_guard lock(mutex_);
    return held_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string path_;
  bool open_ = true;
  int held_ = 0;
};

class LocalWallet {
 protected:
  LocalWallet() {
    walletdev::WalletServerOptions options;
    options.certFile = testsupport::TrustedCerts().certFile;
    options.keyFile = testsupport::TrustedCerts().keyFile;
    options.dbPath = (walletDir.path() / "wallet.db").string();
    options.pbkdf2Iterations = 1000;
    options.logRequests = false;
    service = std::make_unique<walletdev::WalletServer>(options);
    accountId = service->db().EnsureAccount(kEmail, kPassword, 427, 1000);
    service->onRequest = [this](const walletdev::ReceivedRequest& r) { gate.Pass(r.path); };
    const int port =
        runner.Start([this] { return service->Bind(0); }, [this] { service->Serve(); },
                     [this] { return service->IsRunning(); }, [this] { service->Stop(); });
    deployment.walletBaseUrl = "https://127.0.0.1:" + std::to_string(port);
    deployment.caFile = testsupport::TrustedCerts().caFile;
    deployment.httpConnectTimeoutSeconds = 5;
    // A held exchange sends no byte for as long as the test holds it.
    deployment.httpStallTimeoutSeconds = 20;
    deployment.httpRequestTimeoutSeconds = 25;
    deployment.httpMaxBodyBytes = 64 * 1024;
    deployment.connectivityProbeUrl = deployment.walletBaseUrl + "/api/v1/ping";
    deployment.connectivityCacheSeconds = 5;
  }
  ~LocalWallet() { gate.Open(); }

  int64_t WalletBalance() { return service->db().FindAccount(kEmail)->balance; }
  int64_t Purchases() { return service->db().PurchaseCount(accountId); }
  /// A sign-in the service knows, valid for a year.
  std::string IssueToken() {
    return service->db().IssueToken(accountId, static_cast<int64_t>(std::time(nullptr)) + 31536000);
  }

  Gate gate;
  testsupport::TempDir walletDir;
  std::unique_ptr<walletdev::WalletServer> service;
  testsupport::BackgroundServer runner;
  platform::DeploymentSettings deployment;
  int64_t accountId = 0;
};

class MoneySceneTest : protected LocalWallet, public scenes_test::MainSceneTest {
 protected:
  MoneySceneTest() : MainSceneTest(deployment) {}
  ~MoneySceneTest() override { gate.Open(); }

  const scenes::WalletSceneRefs& w() const { return refs().wallet; }
  wallet::ExchangeDesk& desk() const { return services_->exchanges(); }
  std::string SettingsPath() const { return dir_.File("data") + "/settings.db"; }

  /// Stores a sign-in the service knows, as a sign-in would have.
  void SignedIn() {
    ASSERT_TRUE(services_->credentials().Set(
        {{"access_token", IssueToken()}, {"expiration_date", "2999-01-01T00:00:00"}}));
  }
  /// Runs frames until the service holds a request at the gate.
  bool UntilHeld(int count = 1) {
    return RunNetwork([&] { return gate.held() >= count; });
  }
  void TapPin(const std::string& digits) {
    for (char d : digits) Tap(w().digits[static_cast<size_t>(d - '0')]);
  }
  /// Exchange `button`, the PIN and Access, with the service holding it.
  void SendHeldExchange(engine::Button* button) {
    gate.Close(kPurchasePath);
    Tap(button);
    ASSERT_TRUE(Shown(w().pin));
    TapPin(kPin);
    Tap(w().access);
    ASSERT_TRUE(UntilHeld());
    ASSERT_TRUE(desk().busy());
  }
  void Type(const std::string& text) {
    input().InjectText(text);
    Frames(1);
  }
  void Key(int key) {
    input().InjectKey(key);
    Frames(1);
  }
  void TypeSignIn(const std::string& password) {
    Tap(w().email);
    Type(kEmail);
    Key(engine::Key::kTab);
    Type(password);
    Key(engine::Key::kReturn);
  }
  static bool Shown(const engine::Behaviour* b) { return b->gameObject().activeInHierarchy(); }
  std::string ToastText() const {
    if (!Toast::instance || !Toast::instance->isShowing) return "";
    return Toast::instance->messageTransform->gameObject().GetComponent<engine::Text>()->text;
  }
  /// What a fresh look at the settings file finds under `key`.
  int StoredOnDisk(const std::string& key, int absent = -1) const {
    auto store = platform::SettingsStore::Open(SettingsPath());
    return store->GetInt(key, absent);
  }
};

}  // namespace money_test
