#pragma once
// The player's stored progress and choices: a key-value store of integers and
// texts kept in one SQLite file. Every value is held in memory as well, so
// reads cost a hash lookup (the game reads a few keys every frame), and every
// write is committed at once without waiting on the disk: a value survives
// the process being killed as soon as Set returns. A write that cannot be
// made now (another process holds the file's lock) never waits: it is kept
// and goes with the next write, with Save, or when the store closes.
//
// When the file cannot be used at start for a reason that may pass (a lock
// held elsewhere, a full disk), the store plays from memory and tries the
// file again in the background (see KeepTryingTheFile); once it opens, what
// was played since is written into it, over what the file held.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/settings/log_checkpointer.h"
#include "platform/settings/settings_file.h"

namespace engine {
class BackgroundWork;
template <typename T>
class BackgroundJob;
}  // namespace engine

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
  /// started (so is a database with tables of another program, or a settings
  /// table that refuses writes). A failure that may pass (permissions, a
  /// lock, an unreadable folder, a full disk) leaves the file alone and runs
  /// on defaults in memory until the file can be opened. Never fails.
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

  /// Lets a store that runs in memory after a passing failure try its file
  /// again: each attempt opens the file on `work` (not owned; it must
  /// outlive the store or be unset with nullptr first), and Poll takes the
  /// result on the calling thread.
  void KeepTryingTheFile(engine::BackgroundWork* work);
  /// Call once a frame with the engine's unscaled time: starts an attempt
  /// when one is due, and takes a finished one. Once the file opens, every
  /// value written or deleted since start goes into it (newer wins, as a
  /// single writer would); values left untouched are read from the file.
  /// With the file open, writes still waiting (a lock held elsewhere) are
  /// tried again now and then, with no need for another write.
  void Poll(double nowSeconds);
  /// Progress is not being saved: the file could not be opened and the
  /// values live in memory only, for now, or writes have been waiting on a
  /// lock for kUnsavedNoticeSeconds (the game tells the player). A store
  /// made with InMemory() is memory on purpose and answers false.
  bool progressNotSaved() const {
    if (path_.empty()) return false;
    return !file_ || (unsavedSince_ >= 0 && lastPoll_ - unsavedSince_ >= kUnsavedNoticeSeconds);
  }
  /// Seconds between attempts at the file, first and longest.
  static constexpr double kFirstRetrySeconds = 1;
  static constexpr double kLongestRetrySeconds = 15;
  /// Writes waiting this long count as progress not being saved.
  static constexpr double kUnsavedNoticeSeconds = 5;

  /// Some change is only in memory so far (its write met a lock or an error).
  bool HasUnsaved() const { return unsavedDeleteAll_ || !unsaved_.empty(); }

  Backing backing() const { return file_ ? Backing::kFile : Backing::kMemory; }
  const std::string& path() const { return path_; }
  /// Where a corrupt file found at opening was moved; empty when none was.
  const std::string& corruptFileMovedTo() const { return movedTo_; }

 private:
  using Value = SettingValue;
  using Map = SettingsMap;
  using OpeningJob = engine::BackgroundJob<std::shared_ptr<SettingsOpening>>;

  SettingsStore() = default;
  /// Logs the notes of an opening, unless the last attempt said the same.
  void Report(const std::vector<SettingsNote>& notes);
  /// Takes over the file an attempt opened, merging what was played since.
  void Adopt(SettingsOpening& opening);
  void CloseFile();
  bool WriteValue(const std::string& key, const Value& value);
  bool WriteDelete(const std::string& key);
  /// Writes every change in unsaved_ in one transaction; clears it on success.
  bool WriteUnsaved();
  /// One go at it: SQLITE_OK, or the code of the failure with its message in `why`.
  int TryWriteUnsaved(std::string& why);
  /// Logs a failed write once until the failure changes or a write succeeds.
  void ReportWriteFailure(const std::string& what, const std::string& why);
  void Put(std::string_view key, Value value);

  std::string path_;
  std::string movedTo_;
  std::unique_ptr<SettingsFile> file_;
  Map values_;
  // Keys whose last write or delete did not reach the disk (or, while the
  // file is not open, every key written since start); Save retries them.
  std::unordered_set<std::string> unsaved_;
  bool unsavedDeleteAll_ = false;
  // Made at the first Save; gone when the file closes.
  std::unique_ptr<LogCheckpointer> checkpointer_;
  LogCheckpointer::Pacing pacing_;
  // Retrying the file while the store runs in memory.
  engine::BackgroundWork* work_ = nullptr;
  std::shared_ptr<OpeningJob> opening_;
  double nextTry_ = -1;
  // Writes waiting with the file open: since when (-1: none), and the time
  // of the last Poll.
  double unsavedSince_ = -1;
  double lastPoll_ = 0;
  double retryDelay_ = kFirstRetrySeconds;
  std::vector<SettingsNote> lastNotes_;
  // Why the last write failed; empty once one got through.
  std::string lastWriteFailure_;
};

}  // namespace platform
