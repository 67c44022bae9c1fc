// A change of balance and what goes with it (a character bought, an
// exchange's note cleared) reach the settings file as one SQLite
// transaction: the test counts the commit frames the write-ahead log gains.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/prefs/cprefs.h"
#include "framework/utils/cutils.h"
#include "platform/settings/settings_store.h"
#include "wallet/currency_controller.h"
#include "wallet/exchange_desk.h"
#include "wallet/tls_test_support.h"

namespace {

// Reads the settings database from outside the store, once as raw bytes of its write-ahead log and
// once through a second SQLite connection, so the store's own view can be checked against the
// file. The fixture gives each test a fresh file, binds CPrefs to it and starts from 100 coins and
// a pending note of 50. Tests then change the balance through CurrencyController and compare the
// commit count before and after with the values on disk.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  // The cast through unsigned char matters where char is signed: a byte of 0xFF would otherwise
  // widen to 0xFFFFFFFF and spoil the higher bytes.
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

/// Commit frames in the write-ahead log at `walPath` (frames of the log's
/// current run only: their salts match the header's).
int CommitFrames(const std::string& walPath) {
  std::ifstream in(walPath, std::ios::binary);
  const std::string wal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A log that is absent or shorter than its 32-byte header reads as no commits.
  if (wal.size() < 32) return 0;
  const uint32_t pageSize = BigEndian(wal, 8);
  int commits = 0;
  // Each frame is a 24-byte header and one page: with 4096-byte pages, frames start at 32, 4152
  // and 8272. A cut-off last frame is not counted.
  for (size_t frame = 32; frame + 24 + pageSize <= wal.size(); frame += 24 + pageSize) {
    if (wal.compare(frame + 8, 8, wal, 16, 8) != 0) break;
    // A transaction may write several pages, but just its last frame carries a nonzero database
    // size, so this counts transactions and not pages.
    commits += BigEndian(wal, frame + 4) != 0;
  }
  return commits;
}

class MoneyTransactionsTest : public ::testing::Test {
 protected:
  MoneyTransactionsTest() {
    // Saves never fold the log during a test, so its frames can be counted.
    store =
        platform::SettingsStore::Open(path, {std::chrono::minutes(10), std::chrono::minutes(20)});
    CPrefs::Bind(store.get());
    CurrencyController::SetBalance(100);
    store->SetInt(wallet::ExchangeDesk::kPendingExchangeKey, 50);
  }
  // Runs before the members are destroyed, so CPrefs never points at a dead store.
  ~MoneyTransactionsTest() override { CPrefs::Bind(nullptr); }

  /// The value under `key` as another connection reads it from the file.
  std::optional<int> OnDisk(const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &select, nullptr) ==
            SQLITE_OK) {
      sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
    }
    // The statement goes first, since sqlite3_close refuses a connection with open statements.
    // Both calls accept null, which covers a failed open or prepare.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return value;
  }

  // The order of these members counts: path is built from dir, and store is destroyed before dir
  // removes the folder.
  testsupport::TempDir dir;
  std::string path = (dir.path() / "settings.db").string();
  std::unique_ptr<platform::SettingsStore> store;
};

TEST_F(MoneyTransactionsTest, EachChangeOfBalanceIsOneCommitWithWhatGoesWithIt) {
  const std::string unlock3 = CUtils::PlayerUnlockKey(3);
  const std::string note = wallet::ExchangeDesk::kPendingExchangeKey;
  struct Case {
    const char* name;
    std::function<bool()> change;
    int commits;
    int balance;
    std::optional<int> unlock3;
    std::optional<int> note;
  };
  // The rows run in order on one store: 100 - 75 = 25, then 75 is refused against 25, then 25 + 10
  // = 35. An empty optional means the key has no row.
  const Case cases[] = {
      {"a purchase and its character",
       [&] {
         return CurrencyController::DebitBalance(75, {{unlock3, 1}});
       },
       1, 25, 1, 50},
      {"a refused purchase",
       [&] {
         return !CurrencyController::DebitBalance(75, {{unlock3, 1}});
       },
       0, 25, 1, 50},
      {"an exchange's stars and its note",
       [&] {
         return CurrencyController::CreditBalance(10, {{note, std::nullopt}});
       },
       1, 35, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = CommitFrames(path + "-wal");
    ASSERT_TRUE(c.change());
    EXPECT_EQ(CommitFrames(path + "-wal") - before, c.commits);
    EXPECT_EQ(OnDisk("coins"), c.balance);
    EXPECT_EQ(OnDisk(unlock3), c.unlock3);
    EXPECT_EQ(OnDisk(note), c.note);
  }
}

TEST_F(MoneyTransactionsTest, APurchaseThatMeetsALockLandsWholeLater) {
  // Another process holds the file's write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, while readers of a write-ahead log, such as OnDisk, can still
  // work.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(CurrencyController::DebitBalance(50, {{CUtils::PlayerUnlockKey(1), 1}}));
  EXPECT_EQ(CurrencyController::GetBalance(), 50) << "the game goes on with it";
  EXPECT_TRUE(CUtils::IsPlayerUnlock(1));
  EXPECT_EQ(OnDisk("coins"), 100);
  EXPECT_EQ(OnDisk(CUtils::PlayerUnlockKey(1)), std::nullopt);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  const int before = CommitFrames(path + "-wal");
  // The lock is gone, so the debit held in memory is written now, balance and unlock in one
  // commit.
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(CommitFrames(path + "-wal") - before, 1);
  EXPECT_EQ(OnDisk("coins"), 50);
  EXPECT_EQ(OnDisk(CUtils::PlayerUnlockKey(1)), 1);
}

}  // namespace
