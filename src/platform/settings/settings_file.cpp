#include "platform/settings/settings_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/storage/save_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A lock held by another process clears quickly or not at all; do not hold up
// start-up (or a worker's retry) for long either way.
constexpr int kBusyTimeoutMs = 500;
// Damaged copies are never deleted; past this many something keeps breaking
// the file and moving it again would not help.
constexpr int kMaxCorruptCopies = 1000;
// After a fold the log is cut back to this, so the space a run of saves took
// is given back instead of kept for the next run.
constexpr int kLogSizeLimitBytes = 256 * 1024;

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Moves `from` to `to` without ever replacing an existing `to`.
bool MoveNoReplace(const std::string& from, const std::string& to, std::string& why) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) != 0) {
      why = std::strerror(errno);
      ::unlink(to.c_str());  // the original is still there; drop the extra name
      return false;
    }
    return true;
  }
  int err = errno;
  if (err == EEXIST) {
    why = "target exists";
    return false;
  }
  // Some file systems have no hard links: fall back to a checked rename.
  if (Exists(to)) {
    why = "target exists";
    return false;
  }
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  return true;
}

}  // namespace

bool IsDiskFull(int rc) {
  return (rc & 0xff) == SQLITE_FULL;
}

// Opening, checking and reading, step by step; every step may only say what
// it found.
struct SettingsFileOpener {
  enum class Step { kOk, kCorrupt, kTransient };

  const std::string& path;
  SettingsOpening& out;
  sqlite3* db = nullptr;

  void Say(bool error, std::string text) { out.notes.push_back({error, std::move(text)}); }

  Step Classify(int code, const char* step) {
    if (IsCorruption(code)) {
      Say(true, "settings: " + path + " is damaged (" + step + ": " + sqlite3_errmsg(db) + ")");
      return Step::kCorrupt;
    }
    Say(true, "settings: cannot use " + path + " (" + step + ": " + sqlite3_errmsg(db) + ")");
    return Step::kTransient;
  }

  void Close() {
    if (out.file) {
      out.file.reset();
    } else if (db) {
      sqlite3_close_v2(db);
    }
    db = nullptr;
    out.values.clear();
  }

  Step Try() {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      fs::create_directories(parent, ec);
      if (ec) {
        Say(true, "settings: cannot create folder " + parent.string() + ": " + ec.message());
        return Step::kTransient;
      }
    }
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      Say(true,
          "settings: cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
      return Step::kTransient;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Every commit, automatic or explicit, is handed on to where the save
    // folder is kept (the hook runs just before the commit completes; the
    // copy starts after the current call returns).
    sqlite3_commit_hook(
        db,
        [](void*) {
          PersistSaveFolder();
          return 0;
        },
        nullptr);
    sqlite3_extended_result_codes(db, 1);
    // Closing normally folds the log into the file and deletes it; until the
    // file has passed its checks, closing must leave the log as it found it
    // so a damaged file can be set aside whole.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Opening succeeds on any file; the first read is what tells a database
    // from random bytes, and quick_check finds damaged pages.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, "integrity check");
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Classify(rc, "integrity check");
    if (verdict != "ok") {
      Say(true, "settings: " + path + " failed its integrity check: " + verdict);
      return Step::kCorrupt;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
      Say(true, "settings: " + path + " is write-protected");
      return Step::kTransient;
    }

    // A database with tables of its own is another program's file: adding
    // ours to it would change a file that is not the game's.
    if (Step s = CheckOnlyOurTable(); s != Step::kOk) return s;

    // Write-ahead log with synchronous=NORMAL: a commit is in the log (in the
    // system's file cache) when Set returns, so it survives the process being
    // killed at any moment, and no frame pays an fsync for a ruby. The log is
    // synced to the disk at checkpoints (after Save, once saves pause; and
    // when it grows), which is what guards against the device losing power.
    char* err = nullptr;
    const std::string setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "PRAGMA journal_size_limit=" +
        std::to_string(kLogSizeLimitBytes) +
        ";"
        "CREATE TABLE IF NOT EXISTS settings ("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  value NOT NULL"  // no declared type: integers and texts keep their type
        ") WITHOUT ROWID;";
    rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) return Classify(rc, "setting up");

    if (Step s = ReadValues(); s != Step::kOk) return s;
    if (Step s = ProbeWrite(); s != Step::kOk) return s;

    out.file.reset(new SettingsFile(db));
    rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1,
                            &out.file->upsert_, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &out.file->delete_,
                              nullptr);
    }
    if (rc != SQLITE_OK) return Classify(rc, "preparing writes");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Writes happen inside frames: one that meets another process's lock
    // fails at once and is kept for the next write instead of stalling the
    // frame.
    sqlite3_busy_timeout(db, 0);
    Say(false, "settings: opened " + path + " (" + std::to_string(out.values.size()) + " values)");
    return Step::kOk;
  }

  Step CheckOnlyOurTable() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT name FROM sqlite_master WHERE type = 'table'"
                                " AND name <> 'settings' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                                " LIMIT 1",
                                -1, &s, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, "reading its tables");
    rc = sqlite3_step(s);
    std::string other;
    if (rc == SQLITE_ROW) other = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Classify(rc, "reading its tables");
    if (rc == SQLITE_ROW) {
      Say(true, "settings: " + path + " is another program's database (it has a table \"" + other +
                    "\"); it is not a settings file");
      return Step::kCorrupt;
    }
    return Step::kOk;
  }

  Step ReadValues() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
      // A database whose settings table has another shape is not ours to read.
      Say(true, "settings: " + path + " is not a settings file: " + sqlite3_errmsg(db));
      return IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? Step::kCorrupt : Step::kTransient;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(select, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(select, 0)));
      switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 v = sqlite3_column_int64(select, 1);
          if (v < INT_MIN || v > INT_MAX) {
            Say(true, "settings: ignoring \"" + key + "\": integer out of range");
          } else {
            out.values[key] = static_cast<int>(v);
          }
          break;
        }
        case SQLITE_TEXT:
          out.values[key] =
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                          static_cast<size_t>(sqlite3_column_bytes(select, 1)));
          break;
        default:
          Say(true, "settings: ignoring \"" + key + "\": neither an integer nor a text");
          break;
      }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return Classify(rc, "reading");
    return Step::kOk;
  }

  // A settings table that reads but refuses every write (another shape, a
  // check, a trigger) would keep the game's values in memory only while the
  // file keeps old ones: write both kinds of value once and take it back.
  Step ProbeWrite() {
    int rc = sqlite3_exec(db, "SAVEPOINT probe", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, "trying a write");
    rc = sqlite3_exec(db,
                      "INSERT OR REPLACE INTO settings (key, value) VALUES (' probe', 1);"
                      "INSERT OR REPLACE INTO settings (key, value) VALUES (' probe', 't');"
                      "DELETE FROM settings WHERE key = ' probe';",
                      nullptr, nullptr, nullptr);
    const std::string why = rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK TO probe; RELEASE probe;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return Step::kOk;
    const int primary = rc & 0xff;
    if (primary == SQLITE_CONSTRAINT || primary == SQLITE_ERROR || primary == SQLITE_MISMATCH) {
      Say(true, "settings: " + path + " has a settings table that refuses writes: " + why);
      return Step::kCorrupt;
    }
    return Classify(rc, "trying a write");
  }

  bool MoveAside() {
    std::string target;
    for (int n = 1;; ++n) {
      if (n > kMaxCorruptCopies) {
        Say(true, "settings: too many damaged copies beside " + path + "; leaving it where it is");
        return false;
      }
      target = path + ".corrupt-" + std::to_string(n);
      if (!Exists(target) && !Exists(target + "-wal") && !Exists(target + "-shm")) break;
    }
    std::string why;
    if (!MoveNoReplace(path, target, why)) {
      Say(true, "settings: could not move damaged " + path + " to " + target + ": " + why);
      return false;
    }
    // The log and index belong to the damaged file: left behind, the log
    // would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::string from = path + suffix;
      if (!Exists(from)) continue;
      if (!MoveNoReplace(from, target + suffix, why)) {
        Say(true, "settings: could not move " + from + " to " + target + suffix + ": " + why);
        return false;
      }
    }
    out.movedTo = target;
    Say(true, "settings: damaged settings file moved to " + target + "; starting with defaults");
    return true;
  }

  void Run() {
    Step step = Try();
    if (step == Step::kCorrupt) {
      Close();
      if (!MoveAside()) {
        out.result = SettingsOpening::Result::kFailed;
        return;
      }
      step = Try();
      if (step == Step::kOk) {
        Say(false, "settings: started a fresh store at " + path);
      } else {
        Say(true, "settings: could not start a fresh store at " + path);
      }
    }
    if (step != Step::kOk) {
      Close();
      out.result = SettingsOpening::Result::kTransient;
      return;
    }
    out.result = SettingsOpening::Result::kOk;
  }
};

SettingsOpening SettingsFile::Open(const std::string& path) {
  SettingsOpening out;
  SettingsFileOpener{path, out}.Run();
  return out;
}

SettingsFile::~SettingsFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_close_v2(db_);
}

int SettingsFile::Write(const std::string& key, const SettingValue& value) {
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 2, *i);
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc;
}

int SettingsFile::Delete(const std::string& key) {
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(delete_);
  sqlite3_reset(delete_);
  sqlite3_clear_bindings(delete_);
  return rc;
}

int SettingsFile::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

bool SettingsFile::FoldLogAndTruncate() {
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return rc == SQLITE_OK;
}

std::string SettingsFile::LastError() const {
  return sqlite3_errmsg(db_);
}

}  // namespace platform
