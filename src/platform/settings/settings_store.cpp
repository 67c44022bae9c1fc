#include "platform/settings/settings_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "platform/storage/save_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using engine::Log;

// A lock held by another process clears quickly or not at all; do not hold up
// start-up for long either way.
constexpr int kBusyTimeoutMs = 500;
// Damaged copies are never deleted; past this many something keeps breaking
// the file and moving it again would not help.
constexpr int kMaxCorruptCopies = 1000;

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

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path,
                                                   LogCheckpointer::Pacing pacing) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->path_ = path;
  store->pacing_ = pacing;
  OpenResult result = store->TryOpen();
  if (result == OpenResult::kCorrupt) {
    store->CloseDb();
    store->values_.clear();
    if (store->MoveCorruptAside()) {
      result = store->TryOpen();
      if (result == OpenResult::kOk) {
        Log::Debug("settings: started a fresh store at {}", path);
      } else {
        Log::Error("settings: could not start a fresh store at {}; running in memory", path);
      }
    } else {
      result = OpenResult::kTransient;
    }
  }
  if (result != OpenResult::kOk) {
    store->CloseDb();
    store->values_.clear();
    Log::Error("settings: running on defaults in memory; {} is left as it is", path);
  }
  return store;
}

SettingsStore::~SettingsStore() {
  if (db_ && HasUnsaved()) {
    // Closing is not inside a frame: wait a little for a lock to go.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs * 4);
    if (!WriteUnsaved()) Log::Error("settings: changes not written to {} are lost", path_);
  }
  CloseDb();
}

void SettingsStore::CloseDb() {
  // Its last pass ends before the file closes, which folds what is left.
  checkpointer_.reset();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  upsert_ = nullptr;
  delete_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SettingsStore::OpenResult SettingsStore::TryOpen() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      Log::Error("settings: cannot create folder {}: {}", parent.string(), ec.message());
      return OpenResult::kTransient;
    }
  }

  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("settings: cannot open {}: {}", path_, db_ ? sqlite3_errmsg(db_) : "out of memory");
    return OpenResult::kTransient;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Every commit, automatic or explicit, is handed on to where the save
  // folder is kept (the hook runs just before the commit completes; the copy
  // starts after the current call returns).
  sqlite3_commit_hook(
      db_,
      [](void*) {
        PersistSaveFolder();
        return 0;
      },
      nullptr);
  sqlite3_extended_result_codes(db_, 1);
  // Closing normally folds the log into the file and deletes it; until the
  // file has passed its check, closing must leave the log as it found it so a
  // damaged file can be set aside whole.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Any failure from here on is either damage to the file or a passing
  // condition; only the first justifies moving the file away.
  auto classify = [this](int code, const char* step) {
    if (IsCorruption(code)) {
      Log::Error("settings: {} is damaged ({}: {})", path_, step, sqlite3_errmsg(db_));
      return OpenResult::kCorrupt;
    }
    Log::Error("settings: cannot use {} ({}: {})", path_, step, sqlite3_errmsg(db_));
    return OpenResult::kTransient;
  };

  // Opening succeeds on any file; the first read is what tells a database
  // from random bytes, and quick_check finds damaged pages.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return classify(rc, "integrity check");
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return classify(rc, "integrity check");
  if (verdict != "ok") {
    Log::Error("settings: {} failed its integrity check: {}", path_, verdict);
    return OpenResult::kCorrupt;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    Log::Error("settings: {} is write-protected", path_);
    return OpenResult::kTransient;
  }

  // Write-ahead log with synchronous=NORMAL: a commit is in the log (in the
  // system's file cache) when Set returns, so it survives the process being
  // killed at any moment, and no frame pays an fsync for a ruby. The log is
  // synced to the disk at checkpoints (after Save, once saves pause; and when
  // it grows), which is what guards against the device losing power.
  char* err = nullptr;
  rc = sqlite3_exec(db_,
                    "PRAGMA journal_mode=WAL;"
                    "PRAGMA synchronous=NORMAL;"
                    "CREATE TABLE IF NOT EXISTS settings ("
                    "  key TEXT PRIMARY KEY NOT NULL,"
                    "  value NOT NULL"  // no declared type: integers and texts keep their type
                    ") WITHOUT ROWID;",
                    nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) return classify(rc, "setting up");

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    // A database whose settings table has another shape is not ours to read.
    Log::Error("settings: {} is not a settings file: {}", path_, sqlite3_errmsg(db_));
    return IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::kCorrupt
                                                           : OpenResult::kTransient;
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(select, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(select, 1);
        if (v < INT_MIN || v > INT_MAX) {
          Log::Error("settings: ignoring \"{}\": integer out of range", key);
        } else {
          values_[key] = static_cast<int>(v);
        }
        break;
      }
      case SQLITE_TEXT:
        values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                                   static_cast<size_t>(sqlite3_column_bytes(select, 1)));
        break;
      default:
        Log::Error("settings: ignoring \"{}\": neither an integer nor a text", key);
        break;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return classify(rc, "reading");

  rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1,
                          &upsert_, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &delete_, nullptr);
  }
  if (rc != SQLITE_OK) return classify(rc, "preparing writes");
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // Writes happen inside frames: one that meets another process's lock fails
  // at once and is kept for the next write instead of stalling the frame.
  sqlite3_busy_timeout(db_, 0);
  Log::Debug("settings: opened {} ({} values)", path_, values_.size());
  return OpenResult::kOk;
}

bool SettingsStore::MoveCorruptAside() {
  std::string target;
  for (int n = 1;; ++n) {
    if (n > kMaxCorruptCopies) {
      Log::Error("settings: too many damaged copies beside {}; leaving it where it is", path_);
      return false;
    }
    target = path_ + ".corrupt-" + std::to_string(n);
    if (!Exists(target) && !Exists(target + "-wal") && !Exists(target + "-shm")) break;
  }
  std::string why;
  if (!MoveNoReplace(path_, target, why)) {
    Log::Error("settings: could not move damaged {} to {}: {}", path_, target, why);
    return false;
  }
  // The log and index belong to the damaged file: left behind, the log would
  // be replayed into the fresh one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = path_ + suffix;
    if (!Exists(from)) continue;
    if (!MoveNoReplace(from, target + suffix, why)) {
      Log::Error("settings: could not move {} to {}: {}", from, target + suffix, why);
      return false;
    }
  }
  movedTo_ = target;
  Log::Error("settings: damaged settings file moved to {}; starting with defaults", target);
  return true;
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Put(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void SettingsStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  if (!db_) return;
  if (!HasUnsaved()) {
    if (!WriteValue(it->first, it->second)) unsaved_.insert(it->first);
    return;
  }
  // Earlier writes are still waiting (a lock, a full disk): this one goes
  // with them, all or none.
  unsaved_.insert(it->first);
  WriteUnsaved();
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  std::string owned = it->first;
  values_.erase(it);
  if (!db_) return;
  if (!HasUnsaved()) {
    if (!WriteDelete(owned)) unsaved_.insert(owned);
    return;
  }
  unsaved_.insert(owned);
  WriteUnsaved();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  unsaved_.clear();
  if (!db_) return;
  char* err = nullptr;
  if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Error("settings: could not delete all values in {}: {}", path_, err ? err : "");
    unsavedDeleteAll_ = true;
  }
  sqlite3_free(err);
}

bool SettingsStore::Apply(const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    if (change.value) {
      values_.insert_or_assign(change.key, *change.value);
    } else {
      values_.erase(change.key);
    }
    if (db_) unsaved_.insert(change.key);
  }
  return db_ && WriteUnsaved();
}

bool SettingsStore::WriteValue(const std::string& key, const Value& value) {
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
  if (rc != SQLITE_DONE) {
    Log::Error("settings: could not write \"{}\" to {}: {}", key, path_, sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool SettingsStore::WriteDelete(const std::string& key) {
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(delete_);
  sqlite3_reset(delete_);
  sqlite3_clear_bindings(delete_);
  if (rc != SQLITE_DONE) {
    Log::Error("settings: could not delete \"{}\" in {}: {}", key, path_, sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool SettingsStore::Save() {
  if (!db_) return false;
  if (HasUnsaved() && !WriteUnsaved()) return false;
  // Every commit is already in the log, safe from the process being killed;
  // folding it into the file syncs it to the disk and keeps the log short.
  // That waits on the disk, so it runs beside the frame (a ruby is saved in
  // the middle of play).
  if (!checkpointer_) checkpointer_ = std::make_unique<LogCheckpointer>(db_, path_, pacing_);
  checkpointer_->Request();
  return true;
}

bool SettingsStore::WriteUnsaved() {
  {
    // In one transaction: either every pending change lands or none.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && unsavedDeleteAll_) {
      ok = sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK;
      for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
        ok = WriteValue(it->first, it->second);
      }
    } else {
      for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        auto v = values_.find(*it);
        ok = v != values_.end() ? WriteValue(v->first, v->second) : WriteDelete(*it);
      }
    }
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
      Log::Error("settings: could not save {}: {}", path_, sqlite3_errmsg(db_));
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    unsaved_.clear();
    unsavedDeleteAll_ = false;
  }
  return true;
}

}  // namespace platform
