// The local wallet service's limits on guessing, over real HTTPS: the PIN
// locks after five wrong tries for fifteen minutes, and failed sign-ins are
// slowed per account and per address.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>

#include "wallet/tls_test_support.h"
#include "wallet_server.h"

namespace {

constexpr const char* kEmail = "pilot@nimbora.test";
constexpr const char* kPassword = "right password";
constexpr int kPin = 4321;

class WalletServiceLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    walletdev::WalletServerOptions options;
    options.certFile = testsupport::TrustedCerts().certFile;
    options.keyFile = testsupport::TrustedCerts().keyFile;
    options.dbPath = (tmp.path() / "wallet.db").string();
    options.pbkdf2Iterations = 1000;
    options.logRequests = false;
    options.clock = [this] { return now.load(); };
    service = std::make_unique<walletdev::WalletServer>(options);
    accountId = service->db().EnsureAccount(kEmail, kPassword, kPin, 1000);
    port = runner.Start([this] { return service->Bind(0); }, [this] { service->Serve(); },
                        [this] { return service->IsRunning(); }, [this] { service->Stop(); });
    token = service->db().IssueToken(accountId, 4'000'000'000LL);
  }

  struct Answer {
    int status = 0;
    std::string message;
  };
  Answer Post(const std::string& path, const httplib::Params& form,
              const httplib::Headers& headers = {}) {
    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(testsupport::TrustedCerts().caFile.c_str());
    client.enable_server_certificate_verification(true);
    auto res = client.Post(path, headers, form);
    if (!res) return {};
    auto body = nlohmann::json::parse(res->body, nullptr, false);
    return {res->status, body.is_object() ? body.value("message", "") : ""};
  }
  Answer Exchange(int pin) {
    return Post("/api/v1/wallet/purchase_third_party",
                {{"amount", "50"},
                 {"pin", std::to_string(pin)},
                 {"appBundleId", "games.brackenfold.nimbora"}},
                {{"Authorization", token}});
  }
  Answer SignIn(const std::string& email, const std::string& password) {
    return Post("/api/v1/auth/login", {{"email", email}, {"password", password}});
  }
  int64_t Balance() { return service->db().FindAccount(kEmail)->balance; }

  testsupport::TempDir tmp;
  std::atomic<int64_t> now{1'800'000'000};
  std::unique_ptr<walletdev::WalletServer> service;
  testsupport::BackgroundServer runner;
  int64_t accountId = 0;
  int port = 0;
  std::string token;
};

TEST_F(WalletServiceLimitsTest, FiveWrongPinsLockThePinForFifteenMinutes) {
  // A right PIN clears the count of wrong ones.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Exchange(1111).status, 403);
  EXPECT_EQ(Exchange(kPin).status, 200);
  EXPECT_EQ(Balance(), 950);

  for (int i = 0; i < 4; ++i) {
    Answer a = Exchange(1000 + i);
    EXPECT_EQ(a.status, 403);
    EXPECT_EQ(a.message, "Invalid PIN.");
  }
  Answer locked = Exchange(1004);
  EXPECT_EQ(locked.status, 423);
  EXPECT_EQ(locked.message,
            "Too many wrong PINs. Your Wallet PIN is locked; please try again in 15 minutes.");
  // While locked even the right PIN is refused and nothing is taken.
  now += 14 * 60;
  Answer still = Exchange(kPin);
  EXPECT_EQ(still.status, 423);
  EXPECT_EQ(still.message,
            "Too many wrong PINs. Your Wallet PIN is locked; please try again in 1 minute.");
  EXPECT_EQ(Balance(), 950);

  now += 61;
  EXPECT_EQ(Exchange(kPin).status, 200);
  EXPECT_EQ(Balance(), 900);
}

TEST_F(WalletServiceLimitsTest, RepeatedFailedSignInsAreSlowedPerAccountAndPerAddress) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SignIn(kEmail, "guess").status, 401);
  // The fourth failure starts the waits; meanwhile even the right password waits.
  EXPECT_EQ(SignIn(kEmail, "guess").status, 401);
  Answer wait = SignIn(kEmail, kPassword);
  EXPECT_EQ(wait.status, 429);
  EXPECT_EQ(wait.message, "Too many failed sign-ins. Please wait 2 seconds and try again.");
  now += 2;
  EXPECT_EQ(SignIn(kEmail, "guess").status, 401);
  EXPECT_EQ(SignIn(kEmail, kPassword).message,
            "Too many failed sign-ins. Please wait 4 seconds and try again.");
  now += 4;
  EXPECT_EQ(SignIn(kEmail, kPassword).status, 200);
  // The right password cleared the account's count.
  EXPECT_EQ(SignIn(kEmail, "guess").status, 401);
  EXPECT_EQ(SignIn(kEmail, kPassword).status, 200);

  // Guessing across many accounts from one address is slowed too: ten free
  // failures (the earlier ones are forgotten an hour on), then waits.
  now += 3600;
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(SignIn("someone" + std::to_string(i) + "@nimbora.test", "guess").status, 401) << i;
  }
  EXPECT_EQ(SignIn("another@nimbora.test", "guess").status, 429);
  // Other players behind the same address still get in with their right
  // password: their accounts have not failed.
  EXPECT_EQ(SignIn(kEmail, kPassword).status, 200);
}

}  // namespace
