#pragma once
// Small SQLite helpers shared by the local server's stores: a prepared
// statement that finalises itself, and a connection of its own to the
// server's database for a module that keeps its own tables there.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

namespace walletdev {

// Finalises its statement however the scope is left.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(int i, const std::string& v) {
    sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  /// True while a row is available.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("SQL step failed: ") +
                             sqlite3_errmsg(sqlite3_db_handle(stmt_)));
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

/// One connection to the server's database file. The wallet and each module
/// keep their own tables in the same file through a connection of their own:
/// write-ahead logging and a busy wait let the connections share it, and
/// `mutex()` serialises the worker threads on one connection.
class SqliteFile {
 public:
  /// Opens (creating when missing) `path` and runs `schema`. Throws
  /// std::runtime_error when the file cannot be opened or is not a database.
  SqliteFile(const std::string& path, const char* schema);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  sqlite3* get() const { return db_; }
  std::mutex& mutex() { return mutex_; }
  void Exec(const char* sql);

 private:
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace walletdev
