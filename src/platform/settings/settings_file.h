#pragma once
// The settings file itself: one SQLite connection with its two prepared
// writes, opened and checked in one call that touches nothing but the file,
// so it can run on a background worker while the game plays from memory.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

using SettingValue = std::variant<int, std::string>;

struct SettingKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using SettingsMap = std::unordered_map<std::string, SettingValue, SettingKeyHash, std::equal_to<>>;

/// A line the opening has to say; the caller logs it (opening may run on a
/// worker, and a retry that meets the same trouble says nothing new).
struct SettingsNote {
  bool error = false;
  std::string text;
  bool operator==(const SettingsNote&) const = default;
};

class SettingsFile;

/// What an attempt to open the file found.
struct SettingsOpening {
  enum class Result {
    kOk,         ///< `file` is open and `values` were read from it
    kTransient,  ///< a lock, permissions, a full disk: the file is left alone
    kFailed,     ///< damaged, but it could not be set aside either
  };
  Result result = Result::kTransient;
  std::unique_ptr<SettingsFile> file;
  SettingsMap values;
  /// Where a damaged or foreign file was moved; empty when none was.
  std::string movedTo;
  std::vector<SettingsNote> notes;
};

class SettingsFile {
 public:
  /// Opens the file at `path` (creating it and its folder if needed), checks
  /// it and reads every value. A file that is not a database, fails its
  /// integrity check, holds a settings table of another shape (one that
  /// refuses our writes), or belongs to another program (other tables) is
  /// moved aside with its -wal and -shm files to `path.corrupt-<n>` and a
  /// fresh file is started. Never throws; safe on any thread.
  static SettingsOpening Open(const std::string& path);

  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  sqlite3* db() const { return db_; }
  /// Each returns the SQLite result code (SQLITE_DONE or SQLITE_OK on success).
  int Write(const std::string& key, const SettingValue& value);
  int Delete(const std::string& key);
  int Exec(const char* sql);
  /// Folds the whole write-ahead log into the file and cuts the log to
  /// nothing, which gives its space back to a full disk. False when another
  /// connection is in the way.
  bool FoldLogAndTruncate();
  std::string LastError() const;

 private:
  explicit SettingsFile(sqlite3* db) : db_(db) {}
  friend struct SettingsFileOpener;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

/// Whether a SQLite result code means the disk (or the file system's quota) is full.
bool IsDiskFull(int rc);

}  // namespace platform
