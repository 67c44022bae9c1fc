#pragma once
// Accounts, balances, PINs and sign-in tokens of the local wallet service, in
// one SQLite file readable by its owner only. Passwords and PINs are kept as
// salted slow hashes, tokens as their SHA-256. Every statement is prepared
// with bound values; one lock serialises the service's worker threads.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "password_hash.h"
#include "sqlite_statement.h"

namespace walletdev {

struct Account {
  int64_t id = 0;
  std::string email;
  int64_t balance = 0;
};

class WalletDb {
 public:
  /// Opens (creating when missing) the database. Throws std::runtime_error
  /// when the file cannot be opened or is not a database. A database made
  /// before PINs were hashed has each clear PIN replaced by its hash here.
  WalletDb(const std::string& path, int pbkdf2Iterations);
  ~WalletDb();
  WalletDb(const WalletDb&) = delete;
  WalletDb& operator=(const WalletDb&) = delete;

  /// Creates the account, or gives an existing one the new password and PIN
  /// (its balance is kept). Returns the account id.
  int64_t EnsureAccount(const std::string& email, const std::string& password, int pin,
                        int64_t startingBalance);
  std::optional<Account> FindAccount(const std::string& email);
  /// The account id when `password` is right. Costs one slow hash whether
  /// or not the address has an account, so timing does not tell.
  std::optional<int64_t> CheckPassword(const std::string& email, const std::string& password);
  /// Whether `pin` (a whole number, as the request carried it) is the
  /// account's PIN.
  bool CheckPin(int64_t accountId, int64_t pin);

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
  /// Adds the PIN hash columns to an older database and hashes its clear PINs.
  void HashClearPins();

  SqliteFile file_;
  sqlite3* db_ = nullptr;
  int iterations_;
  // Checked against when the address has no account: the same work as a real one.
  PasswordHash unknownAccountHash_;
  std::mutex mutex_;
};

}  // namespace walletdev
