#pragma once
// Accounts, balances, PINs and sign-in tokens of the local wallet service, in
// one SQLite file. Every statement is prepared with bound values; one lock
// serialises the service's worker threads.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "sqlite_statement.h"

namespace walletdev {

struct Account {
  int64_t id = 0;
  std::string email;
  int pin = 0;
  int64_t balance = 0;
};

class WalletDb {
 public:
  /// Opens (creating when missing) the database. Throws std::runtime_error
  /// when the file cannot be opened or is not a database.
  WalletDb(const std::string& path, int pbkdf2Iterations);
  ~WalletDb();
  WalletDb(const WalletDb&) = delete;
  WalletDb& operator=(const WalletDb&) = delete;

  /// Creates the account, or gives an existing one the new password and PIN
  /// (its balance is kept). Returns the account id.
  int64_t EnsureAccount(const std::string& email, const std::string& password, int pin,
                        int64_t startingBalance);
  std::optional<Account> FindAccount(const std::string& email);
  /// The account id when `password` is right.
  std::optional<int64_t> CheckPassword(const std::string& email, const std::string& password);

  /// A new random token for `accountId`, valid until `expiresAtUnix`. Only its
  /// hash is stored.
  std::string IssueToken(int64_t accountId, int64_t expiresAtUnix);
  /// The account of a token that has not expired at `nowUnix`.
  std::optional<Account> AccountForToken(const std::string& token, int64_t nowUnix);

  enum class DebitResult { kDone, kInsufficientFunds, kNoAccount };
  /// Takes `amount` from the balance and records the purchase, in one
  /// transaction. `balanceAfter` is set when it is done.
  DebitResult Debit(int64_t accountId, int64_t amount, const std::string& appBundleId,
                    int64_t nowUnix, int64_t* balanceAfter);
  int64_t PurchaseCount(int64_t accountId);

 private:
  void Exec(const char* sql);
  std::optional<Account> LoadAccount(sqlite3_stmt* stmt);

  SqliteFile file_;
  sqlite3* db_ = nullptr;
  int iterations_;
  std::mutex mutex_;
};

}  // namespace walletdev
