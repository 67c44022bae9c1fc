// The local services server's accounts as an attacker meets them, over real
// HTTPS on loopback: sign-in timing does not tell known addresses from
// unknown ones, failures from one address do not lock out the other players
// behind it, PINs are stored as salted slow hashes in a file only its owner
// may read (older databases are mended at open), and PIN locks outlive a
// restart.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "wallet/local_server.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEmail = "pilot@nimbora.test";
constexpr const char* kPassword = "right password";
constexpr int kPin = 4321;
constexpr const char* kApp = "games.brackenfold.nimbora";

class WalletAccountsTest : public ::testing::Test {
 protected:
  // The server takes its time from `now`, so a test passes an hour by adding 3600 to it instead of
  // sleeping. The lambda keeps a pointer to the fixture, which therefore has to outlive the
  // server.
  walletdev::WalletServerOptions Options() {
    walletdev::WalletServerOptions options = testsupport::TestServerOptions(DbPath());
    options.keepAliveSeconds = 1;
    options.clock = [this] { return now.load(); };
    return options;
  }
  void Start(walletdev::WalletServerOptions options) {
    service = std::make_unique<walletdev::WalletServer>(std::move(options));
    // Binding to port 0 lets the system pick a free port, and the one the runner reports is kept
    // for the client. The callbacks look up `service` when they are called, not when they are
    // made, so it must stay set for as long as the runner may use it.
    port = runner.Start([this] { return service->Bind(0); }, [this] { service->Serve(); },
                        [this] { return service->IsRunning(); }, [this] { service->Stop(); });
  }
  void Restart(walletdev::WalletServerOptions options) {
    // The runner stops first because its callbacks go through `service`. The database file and
    // `now` are left alone, so whatever the new server knows of earlier events comes from the
    // file.
    runner.Stop();
    service.reset();
    Start(std::move(options));
  }
  std::string DbPath() const { return (tmp.path() / "wallet.db").string(); }

  httplib::SSLClient& Client() {
    // A restarted server may listen on another port, so the client is rebuilt whenever the port
    // differs from the one it was made for. Otherwise it is kept, and its connection can be
    // reused.
    if (!client || clientPort != port) {
      client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
      client->set_ca_cert_path(testsupport::TrustedCerts().caFile.c_str());
      client->enable_server_certificate_verification(true);
      client->set_keep_alive(true);
      clientPort = port;
    }
    return *client;
  }
  int Post(const std::string& path, const httplib::Params& form,
           const httplib::Headers& headers = {}) {
    auto res = Client().Post(path, headers, form);
    // A request that got no response counts as status 0, which no test expects, so a broken
    // connection shows up as a failed comparison and not as a null dereference.
    return res ? res->status : 0;
  }
  int SignIn(const std::string& email, const std::string& password) {
    return Post("/api/v1/auth/login", {{"email", email}, {"password", password}});
  }
  // Each accepted call spends 10. The PIN is passed as text so that tests can send forms such as
  // "" and "04321".
  int Exchange(const std::string& token, const std::string& pin) {
    return Post("/api/v1/wallet/purchase_third_party",
                {{"amount", "10"}, {"pin", pin}, {"appBundleId", kApp}},
                {{"Authorization", token}});
  }

  // Members are destroyed in reverse order, and this order relies on it: the client goes first,
  // then the runner, then the service its callbacks use, then the clock the service reads, and
  // last the folder holding the database.
  testsupport::TempDir tmp;
  std::atomic<int64_t> now{1'800'000'000};
  std::unique_ptr<walletdev::WalletServer> service;
  testsupport::BackgroundServer runner;
  std::unique_ptr<httplib::SSLClient> client;
  int clientPort = 0;
  int port = 0;
};

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty. With 7
// samples it returns the fourth smallest, so one or two slow outliers do not move the result much.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

TEST_F(WalletAccountsTest, ASignInTakesAsLongForAnUnknownAddressAsForAKnownOne) {
  walletdev::WalletServerOptions options = Options();
  // Slow enough to stand well above the noise of a request; no limits in
  // the way of the tries.
  options.pbkdf2Iterations = 200000;
  // The test fails 15 sign-ins from one address, 8 of them on the known account. Under lower
  // limits some would be answered 429 without the work being timed.
  options.limits.signInFreeFailuresPerAccount = 1000;
  options.limits.signInFreeFailuresPerAddress = 1000;
  Start(options);
  service->db().EnsureAccount(kEmail, kPassword, kPin, 100);
  // Opens the connection before timing starts, so the first known sample does not also pay for the
  // TLS handshake.
  ASSERT_EQ(SignIn(kEmail, "warm up"), 401);

  auto timed = [this](const std::string& email) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SignIn(email, "wrong password"), 401);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> known, unknown;
  // Known and unknown tries alternate, so a change in machine load falls on both lists alike. Each
  // unknown address is new, so none has failures of its own behind it.
  for (int i = 0; i < 7; ++i) {
    known.push_back(timed(kEmail));
    unknown.push_back(timed("nobody" + std::to_string(i) + "@nimbora.test"));
  }
  // If the known median is 0.10 s, the unknown one must fall between 0.05 s and 0.14 s.
  const double k = Median(known), u = Median(unknown);
  // Two hashes against one would be twice as long.
  EXPECT_LT(u, k * 1.4) << "known " << k << " s, unknown " << u << " s";
  // Nor much shorter (the known path's own reads, and a loaded machine's
  // noise, stay well inside this).
  EXPECT_GT(u, k * 0.5) << "known " << k << " s, unknown " << u << " s";
}

TEST_F(WalletAccountsTest,
       FailuresFromOneAddressNeverRefuseTheRightPasswordOfAnAccountThatDidNotFail) {
  Start(Options());
  service->db().EnsureAccount(kEmail, kPassword, kPin, 100);
  service->db().EnsureAccount("second@nimbora.test", "second password", 1111, 100);
  service->db().EnsureAccount("third@nimbora.test", "third password", 2222, 100);
  // Someone behind the shared address guesses at made-up accounts: ten free
  // failures, then the address waits.
  for (int i = 0; i < 11; ++i) {
    // The eleventh guess is still answered 401: it is the failure that starts the wait, and only
    // the next guess meets 429.
    EXPECT_EQ(SignIn("made-up" + std::to_string(i) + "@nimbora.test", "guess"), 401) << i;
  }
  struct Case {
    const char* what;
    const char* email;
    const char* password;
    int status;
  };
  // The order of the rows matters, as they run against one server. The wrong guess for the third
  // account in row two is what makes its right password wait in row five, while the two accounts
  // without failures get in from the same waiting address.
  const Case cases[] = {
      {"another made-up guess waits", "made-up-x@nimbora.test", "guess", 429},
      {"a wrong password of a real account waits", "third@nimbora.test", "guess", 429},
      {"an account that never failed gets in", kEmail, kPassword, 200},
      {"again, and a second one too", "second@nimbora.test", "second password", 200},
      {"the account that just failed waits with the address", "third@nimbora.test",
       "third password", 429},
  };
  for (const Case& c : cases) EXPECT_EQ(SignIn(c.email, c.password), c.status) << c.what;
  // Once the address's wait is over, the failed account gets in.
  now += 3600;
  EXPECT_EQ(SignIn("third@nimbora.test", "third password"), 200);
}

// Reads through a connection of its own, so it sees what is committed to the database and not what
// the server holds in memory. A failed query or an empty result gives -12345, which cannot pass
// for an expected count; an SQL NULL reads as 0.
int64_t ColumnInt(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  int64_t v = -12345;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW) {
    v = sqlite3_column_int64(s, 0);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return v;
}

// Keeps only the permission bits. A file that cannot be examined gives 0, which fails a comparison
// with 0600.
unsigned Mode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

TEST_F(WalletAccountsTest, PinsAreStoredAsSaltedSlowHashesInAFileOnlyItsOwnerReads) {
  Start(Options());
  const int64_t a = service->db().EnsureAccount(kEmail, kPassword, kPin, 100);
  // Both accounts get the same PIN on purpose: only a salt of their own can make their stored
  // hashes differ.
  const int64_t b = service->db().EnsureAccount("second@nimbora.test", "other", kPin, 100);
  const std::string path = DbPath();
  // The log can hold the same rows as the database, so it needs the same narrow mode. SQLite
  // normally removes both side files when the last connection closes, so they are checked while
  // the server is running.
  for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(Mode(file), 0600u) << file;
  }
  EXPECT_EQ(ColumnInt(path, "SELECT COUNT(*) FROM accounts WHERE pin = " + std::to_string(kPin)),
            0);
  EXPECT_EQ(ColumnInt(path, "SELECT MIN(length(pin_hash)) FROM accounts"), 32);
  EXPECT_EQ(ColumnInt(path, "SELECT MIN(pin_iterations) FROM accounts"), 1000);
  // Salted: one PIN, two different hashes.
  EXPECT_EQ(ColumnInt(path, "SELECT COUNT(DISTINCT pin_hash) FROM accounts"), 2);

  const std::string token = service->db().IssueToken(a, 4'000'000'000LL);
  struct Case {
    const char* pin;
    int status;
  };
  // "04321" is accepted for 4321, so a leading zero does not matter, while an empty PIN is refused
  // like a wrong one.
  for (const Case& c : {Case{"1234", 403}, Case{"4321", 200}, Case{"04321", 200}, Case{"", 403}}) {
    EXPECT_EQ(Exchange(token, c.pin), c.status) << '"' << c.pin << '"';
  }
  // Two of the four tries were accepted at 10 each: 100 - 20 = 80. The refused ones took nothing.
  EXPECT_EQ(service->db().FindAccount(kEmail)->balance, 80);
  (void)b;
}

TEST_F(WalletAccountsTest, AnOlderDatabaseWithClearPinsIsHashedAndNarrowedAtOpen) {
  const std::string path = DbPath();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The table lacks the PIN salt, hash and iteration columns, so the server has to add them when
    // it opens the file. The wide 0644 mode gives it something to narrow.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE accounts("
                           " id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
                           " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
                           " pin INTEGER NOT NULL, balance INTEGER NOT NULL CHECK(balance >= 0));",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ::chmod(path.c_str(), 0644);
  }
  // The account itself as the older server made it: password hash and a clear PIN.
  {
    walletdev::WalletServerOptions options = Options();
    Start(options);
    service->db().EnsureAccount(kEmail, kPassword, 0, 500);
    // The server is stopped and released before the file is edited, so the next start has to find
    // the clear PIN by itself.
    runner.Stop();
    service.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Puts the row back to a clear PIN with no hash. The mode is widened again afterwards because
    // the first start may already have narrowed it.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE accounts SET pin = 1234, pin_salt = NULL, pin_hash = NULL,"
                           " pin_iterations = NULL",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ::chmod(path.c_str(), 0644);
  }
  Start(Options());
  EXPECT_EQ(Mode(path), 0600u);
  EXPECT_EQ(ColumnInt(path, "SELECT COUNT(*) FROM accounts WHERE pin = 1234"), 0);
  EXPECT_EQ(ColumnInt(path, "SELECT COUNT(*) FROM accounts WHERE pin_hash IS NULL"), 0);
  const auto account = service->db().FindAccount(kEmail);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->balance, 500);
  const std::string token = service->db().IssueToken(account->id, 4'000'000'000LL);
  EXPECT_EQ(Exchange(token, "1111"), 403);
  // Accepting 1234 after the clear copy is gone shows that the new hash was made from the old PIN,
  // so the player keeps it.
  EXPECT_EQ(Exchange(token, "1234"), 200);
}

TEST_F(WalletAccountsTest, APinLockOutlivesARestartUntilItRunsOut) {
  Start(Options());
  const int64_t id = service->db().EnsureAccount(kEmail, kPassword, kPin, 100);
  const std::string token = service->db().IssueToken(id, 4'000'000'000LL);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Exchange(token, "1111"), 403);
  // The fifth wrong try sets the lock and is itself answered 423, not 403.
  EXPECT_EQ(Exchange(token, "1111"), 423);

  Restart(Options());
  EXPECT_EQ(Exchange(token, std::to_string(kPin)), 423) << "a restart lifted the lock";
  now += 15 * 60;
  // The lock lasts no longer than 15 minutes, 900 seconds on the fixture's clock.
  EXPECT_EQ(Exchange(token, std::to_string(kPin)), 200);

  // The count of wrong tries before a lock is kept too.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Exchange(token, "1111"), 403);
  Restart(Options());
  // Four tries before the restart and this one make five. Had the count begun again at zero, the
  // answer would be 403.
  EXPECT_EQ(Exchange(token, "1111"), 423);
}

}  // namespace
