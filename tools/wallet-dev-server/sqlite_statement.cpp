#include "sqlite_statement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace walletdev {
namespace {

// The database holds password and PIN hashes and balances: only its owner
// may read it. SQLite gives the -wal and -shm files the mode of the database
// itself, so the file is made (or narrowed) to 0600 before SQLite opens it.
void MakePrivate(const std::string& path) {
  if (path.empty() || path == ":memory:") return;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;  // SQLite's own open says why
  ::fchmod(fd, 0600);
  ::close(fd);
  for (const char* suffix : {"-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

}  // namespace

SqliteFile::SqliteFile(const std::string& path, const char* schema) {
  MakePrivate(path);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 2000);
  try {
    // A file that is not a database opens fine and fails here.
    Exec("PRAGMA quick_check");
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec(schema);
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteFile::~SqliteFile() {
  sqlite3_close(db_);
}

void SqliteFile::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw std::runtime_error("SQL failed: " + why);
  }
}

}  // namespace walletdev
