#pragma once
// The player's stored progress and choices: a key-value store of integers and
// texts kept in one SQLite file. Every value is held in memory as well, so
// reads cost a hash lookup (the game reads a few keys every frame), and every
// write is committed at once without waiting on the disk: a value survives
// the process being killed as soon as Set returns. A write that cannot be
// made now (another process holds the file's lock) never waits: it is kept
// and goes with the next write, with Save, or when the store closes.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/settings/log_checkpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SettingsStore {
 public:
  /// How the store came up.
  enum class Backing {
    kFile,    ///< values live in the settings file
    kMemory,  ///< the file could not be used; values last for this run only
  };

  /// Opens the store at `path`, creating the file (and its folder) if needed.
  /// A file that is not a database or fails its integrity check is moved aside
  /// with its -wal and -shm files to `path.corrupt-<n>` and a fresh store is
  /// started. A failure that may pass (permissions, a lock, an unreadable
  /// folder) leaves the file alone and runs on defaults in memory. Never fails.
  /// `pacing`: when Save's sync to the disk follows it.
  static std::unique_ptr<SettingsStore> Open(const std::string& path,
                                             LogCheckpointer::Pacing pacing = {});
  /// A store that never touches the disk (tests, a run without a data folder).
  static std::unique_ptr<SettingsStore> InMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool HasKey(std::string_view key) const;
  /// The integer under `key`, or `defaultValue` when the key is absent or holds a text.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// The text under `key`, or `defaultValue` when the key is absent or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// Stores `value` under `key`, replacing whatever the key held (of either type).
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// One change of a batch: a value to store under `key`, or none to delete it.
  struct Change {
    std::string key;
    std::optional<std::variant<int, std::string>> value;
  };
  /// Makes every change of `changes` in one transaction, so that after a
  /// crash the file holds all of them or none (a batch that cannot be
  /// written now is kept whole for the next write). Returns whether it is
  /// committed.
  bool Apply(const std::vector<Change>& changes);
  /// Writes now whatever is not yet on disk (writes that failed earlier are
  /// retried) and has the write-ahead log folded into the file, which syncs
  /// it to the disk, beside the caller once saves pause (see
  /// LogCheckpointer::Pacing). Returns whether every change is committed; a
  /// memory-backed store answers false.
  bool Save();

  /// Some change is only in memory so far (its write met a lock or an error).
  bool HasUnsaved() const { return unsavedDeleteAll_ || !unsaved_.empty(); }

  Backing backing() const { return db_ ? Backing::kFile : Backing::kMemory; }
  const std::string& path() const { return path_; }
  /// Where a corrupt file found at opening was moved; empty when none was.
  const std::string& corruptFileMovedTo() const { return movedTo_; }

 private:
  using Value = std::variant<int, std::string>;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  SettingsStore() = default;
  enum class OpenResult { kOk, kCorrupt, kTransient };
  OpenResult TryOpen();
  void CloseDb();
  bool MoveCorruptAside();
  bool WriteValue(const std::string& key, const Value& value);
  bool WriteDelete(const std::string& key);
  /// Writes every change in unsaved_ in one transaction; clears it on success.
  bool WriteUnsaved();
  void Put(std::string_view key, Value value);

  std::string path_;
  std::string movedTo_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  Map values_;
  // Keys whose last write or delete did not reach the disk; Save retries them.
  std::unordered_set<std::string> unsaved_;
  bool unsavedDeleteAll_ = false;
  // Made at the first Save; gone when the file closes.
  std::unique_ptr<LogCheckpointer> checkpointer_;
  LogCheckpointer::Pacing pacing_;
};

}  // namespace platform
