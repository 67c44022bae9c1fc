/*
 * Stores accounts, tokens and purchases in SQLite, running each operation as prepared statements
 * on one connection under one mutex. Opening the database creates missing tables and then replaces
 * any clear PINs with hashes, so later calls can rely on the hash columns. At run time the slow
 * password and PIN hashing happens outside the lock, so one sign-in does not hold up the other
 * worker threads. A sign-in goes from CheckPassword to IssueToken; a purchase goes through
 * AccountForToken, CheckPin and Debit, and only Debit changes a balance that already exists.
 */
#include "wallet_db.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "password_hash.h"
#include "sqlite_statement.h"

namespace walletdev {

namespace {

// Runs at every open. IF NOT EXISTS leaves an older accounts table as it is, without the pin hash
// columns, which is why HashClearPins must follow. COLLATE NOCASE applies to both uniqueness and
// lookups, so "Ann@x" and "ann@x" are one account.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS accounts("
    " id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
    " pin INTEGER NOT NULL, balance INTEGER NOT NULL CHECK(balance >= 0),"
    " pin_salt BLOB, pin_hash BLOB, pin_iterations INTEGER);"
    "CREATE TABLE IF NOT EXISTS tokens("
    " token_hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),"
    " expires_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS purchases("
    " id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),"
    " amount INTEGER NOT NULL, app_bundle_id TEXT NOT NULL, created_at INTEGER NOT NULL);";

// The clear PIN column stays for older databases (it is NOT NULL there);
// it holds this once the PIN is hashed.
constexpr int64_t kNoClearPin = -1;

// The PIN as it is hashed: its decimal digits, so "0042" and "42" are one PIN
// as they always were.
std::string PinText(int64_t pin) {
  return std::to_string(pin);
}

}  // namespace

// Members are initialised in the header's declaration order: file_ must come before db_, which
// only borrows its connection.
WalletDb::WalletDb(const std::string& path, int pbkdf2Iterations)
    : file_(path, kSchema),
      db_(file_.get()),
      iterations_(pbkdf2Iterations),
      unknownAccountHash_(HashPassword("", pbkdf2Iterations)) {
  HashClearPins();
}

void WalletDb::HashClearPins() {
  std::lock_guard lock(mutex_);
  bool hasHashColumn = false;
  {
    // The inner block finalises this query before the table is altered.
    Statement columns(db_, "SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'pin_hash'");
    hasHashColumn = columns.Step();
  }
  if (!hasHashColumn) {
    Exec(
        "ALTER TABLE accounts ADD COLUMN pin_salt BLOB;"
        "ALTER TABLE accounts ADD COLUMN pin_hash BLOB;"
        "ALTER TABLE accounts ADD COLUMN pin_iterations INTEGER;");
  }
  // Rows are collected first because SQLite does not define what a running SELECT sees when its
  // own table is updated.
  std::vector<std::pair<int64_t, int64_t>> clear;
  {
    Statement find(db_, "SELECT id, pin FROM accounts WHERE pin_hash IS NULL");
    while (find.Step()) clear.emplace_back(find.Int(0), find.Int(1));
  }
  if (clear.empty()) return;
  // All PINs are converted or none: after a failure the rows still have a null pin_hash, and the
  // next open finds them again.
  Exec("BEGIN IMMEDIATE");
  try {
    for (const auto& [id, pin] : clear) {
      PasswordHash h = HashPassword(PinText(pin), iterations_);
      Statement update(db_,
                       "UPDATE accounts SET pin_salt = ?1, pin_hash = ?2, pin_iterations = ?3,"
                       " pin = ?4 WHERE id = ?5");
      // The hash and the cleared column go in with one UPDATE: a pin of 42 becomes the hash of
      // "42", and pin becomes -1.
      update.BindBlob(1, h.salt).BindBlob(2, h.hash).Bind(3, h.iterations).Bind(4, kNoClearPin);
      update.Bind(5, id);
      update.Step();
    }
    Exec("COMMIT");
  } catch (...) {
    // Called directly, not through Exec, so a failing rollback cannot throw and hide the original
    // error.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  // The clear PINs may linger in free pages and the log until overwritten.
  sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE); VACUUM;", nullptr, nullptr, nullptr);
}

WalletDb::~WalletDb() = default;

void WalletDb::Exec(const char* sql) {
  file_.Exec(sql);
}

int64_t WalletDb::EnsureAccount(const std::string& email, const std::string& password, int pin,
                                int64_t startingBalance) {
  PasswordHash h = HashPassword(password, iterations_);
  PasswordHash p = HashPassword(PinText(pin), iterations_);
  std::lock_guard lock(mutex_);
  // ?6 is missing from the DO UPDATE list, which is what keeps an existing balance: an account
  // holding 300 stays at 300 when startingBalance is 1000. The email also keeps its first
  // spelling.
  Statement upsert(db_,
                   "INSERT INTO accounts(email, salt, hash, iterations, pin, balance,"
                   " pin_salt, pin_hash, pin_iterations)"
                   " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
                   " ON CONFLICT(email) DO UPDATE SET salt = ?2, hash = ?3, iterations = ?4,"
                   " pin = ?5, pin_salt = ?7, pin_hash = ?8, pin_iterations = ?9");
  upsert.Bind(1, email).BindBlob(2, h.salt).BindBlob(3, h.hash).Bind(4, h.iterations);
  upsert.Bind(5, kNoClearPin).Bind(6, startingBalance);
  upsert.BindBlob(7, p.salt).BindBlob(8, p.hash).Bind(9, p.iterations);
  upsert.Step();
  // The id is looked up because the update branch of the upsert does not set SQLite's last insert
  // rowid.
  Statement find(db_, "SELECT id FROM accounts WHERE email = ?1");
  find.Bind(1, email);
  if (!find.Step()) throw std::runtime_error("account vanished after insert");
  return find.Int(0);
}

// Expects a statement standing on a row with the columns id, email, balance in that order. The
// email is copied, as SQLite's pointer dies with the statement.
std::optional<Account> WalletDb::LoadAccount(sqlite3_stmt* stmt) {
  Account a;
  a.id = sqlite3_column_int64(stmt, 0);
  const unsigned char* email = sqlite3_column_text(stmt, 1);
  a.email = email ? reinterpret_cast<const char*>(email) : "";
  a.balance = sqlite3_column_int64(stmt, 2);
  return a;
}

std::optional<Account> WalletDb::FindAccount(const std::string& email) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT id, email, balance FROM accounts WHERE email = ?1");
  s.Bind(1, email);
  if (!s.Step()) return std::nullopt;
  return LoadAccount(s.get());
}

std::optional<int64_t> WalletDb::CheckPassword(const std::string& email,
                                               const std::string& password) {
  PasswordHash stored;
  int64_t id = 0;
  bool found = false;
  {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT id, salt, hash, iterations FROM accounts WHERE email = ?1");
    s.Bind(1, email);
    if (s.Step()) {
      found = true;
      id = s.Int(0);
      // Text reads the raw bytes with their length, so zero bytes inside a salt or hash survive.
      stored.salt = s.Text(1);
      stored.hash = s.Text(2);
      stored.iterations = static_cast<int>(s.Int(3));
    }
  }
  if (!found) {
    // Spend the same effort, one hash, so timing does not tell which
    // addresses exist.
    VerifyPassword(password, unknownAccountHash_);
    return std::nullopt;
  }
  if (!VerifyPassword(password, stored)) return std::nullopt;
  return id;
}

// An unknown account gives false, just like a wrong PIN. Wrong tries are not counted here; the
// caller has to limit them.
bool WalletDb::CheckPin(int64_t accountId, int64_t pin) {
  PasswordHash stored;
  {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT pin_salt, pin_hash, pin_iterations FROM accounts"
                " WHERE id = ?1 AND pin_hash IS NOT NULL");
    s.Bind(1, accountId);
    if (!s.Step()) return false;
    stored.salt = s.Text(0);
    stored.hash = s.Text(1);
    stored.iterations = static_cast<int>(s.Int(2));
  }
  return VerifyPassword(PinText(pin), stored);
}

// The returned string is the only clear copy, so a lost token cannot be recovered, only replaced
// by a new one.
std::string WalletDb::IssueToken(int64_t accountId, int64_t expiresAtUnix) {
  std::string token = RandomHex(32);
  std::lock_guard lock(mutex_);
  Statement s(db_, "INSERT INTO tokens(token_hash, account_id, expires_at) VALUES(?1, ?2, ?3)");
  s.Bind(1, Sha256Hex(token)).Bind(2, accountId).Bind(3, expiresAtUnix);
  s.Step();
  return token;
}

std::optional<Account> WalletDb::AccountForToken(const std::string& token, int64_t nowUnix) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT a.id, a.email, a.balance FROM tokens t"
              " JOIN accounts a ON a.id = t.account_id"
              " WHERE t.token_hash = ?1 AND t.expires_at > ?2");
  // The expiry is exclusive: a token with expires_at 1000 works at 999 and is refused at 1000.
  // Unknown and expired tokens look the same to the caller.
  s.Bind(1, Sha256Hex(token)).Bind(2, nowUnix);
  if (!s.Step()) return std::nullopt;
  return LoadAccount(s.get());
}

// The caller must pass a positive amount, since the SQL does not check its sign.
WalletDb::DebitResult WalletDb::Debit(int64_t accountId, int64_t amount,
                                      const std::string& appBundleId, int64_t nowUnix,
                                      int64_t* balanceAfter) {
  std::lock_guard lock(mutex_);
  Exec("BEGIN IMMEDIATE");
  try {
    // Test and subtraction are one statement, so no other connection can spend the money in
    // between. With a balance of 500, an amount of 200 leaves 300, while 600 matches no row.
    Statement debit(db_,
                    "UPDATE accounts SET balance = balance - ?1 WHERE id = ?2 AND balance >= ?1");
    debit.Bind(1, amount).Bind(2, accountId);
    debit.Step();
    // No changed row means either too little money or no such account; the second query tells
    // which.
    if (sqlite3_changes(db_) != 1) {
      Statement exists(db_, "SELECT 1 FROM accounts WHERE id = ?1");
      exists.Bind(1, accountId);
      bool known = exists.Step();
      Exec("ROLLBACK");
      return known ? DebitResult::kInsufficientFunds : DebitResult::kNoAccount;
    }
    Statement record(db_,
                     "INSERT INTO purchases(account_id, amount, app_bundle_id, created_at)"
                     " VALUES(?1, ?2, ?3, ?4)");
    record.Bind(1, accountId).Bind(2, amount).Bind(3, appBundleId).Bind(4, nowUnix);
    record.Step();
    // Read inside the transaction, so the figure reflects this debit and no later one.
    Statement balance(db_, "SELECT balance FROM accounts WHERE id = ?1");
    balance.Bind(1, accountId);
    balance.Step();
    if (balanceAfter) *balanceAfter = balance.Int(0);
    Exec("COMMIT");
    return DebitResult::kDone;
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

int64_t WalletDb::PurchaseCount(int64_t accountId) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT COUNT(*) FROM purchases WHERE account_id = ?1");
  s.Bind(1, accountId);
  // COUNT yields one row even without purchases, so the result of Step needs no check.
  s.Step();
  return s.Int(0);
}

}  // namespace walletdev
