#include "platform/settings/settings_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/background_work.h"
#include "engine/log.h"

namespace platform {
namespace {

using engine::Log;

// Closing is not inside a frame: it may wait a little for a lock to go.
constexpr int kClosingBusyTimeoutMs = 2000;

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path,
                                                   LogCheckpointer::Pacing pacing) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->path_ = path;
  store->pacing_ = pacing;
  SettingsOpening opening = SettingsFile::Open(path);
  store->Report(opening.notes);
  store->movedTo_ = opening.movedTo;
  if (opening.result == SettingsOpening::Result::kOk) {
    store->file_ = std::move(opening.file);
    store->values_ = std::move(opening.values);
  } else {
    Log::Error("settings: running on defaults in memory; {} is left as it is", path);
  }
  return store;
}

SettingsStore::~SettingsStore() {
  if (!file_ && progressNotSaved() && HasUnsaved()) {
    // One last try, so what was played since start is not lost when the
    // file came free after the last attempt.
    SettingsOpening opening = SettingsFile::Open(path_);
    Report(opening.notes);
    if (opening.result == SettingsOpening::Result::kOk) Adopt(opening);
  }
  if (file_ && HasUnsaved()) {
    sqlite3_busy_timeout(file_->db(), kClosingBusyTimeoutMs);
    if (!WriteUnsaved()) Log::Error("settings: changes not written to {} are lost", path_);
  } else if (!file_ && progressNotSaved() && HasUnsaved()) {
    Log::Error("settings: {} could not be opened; what was played this run is lost", path_);
  }
  CloseFile();
}

void SettingsStore::CloseFile() {
  // Its last pass ends before the file closes, which folds what is left.
  checkpointer_.reset();
  file_.reset();
}

void SettingsStore::Report(const std::vector<SettingsNote>& notes) {
  if (notes == lastNotes_) return;
  for (const SettingsNote& note : notes) {
    if (note.error) {
      Log::Error("{}", note.text);
    } else {
      Log::Debug("{}", note.text);
    }
  }
  lastNotes_ = notes;
}

void SettingsStore::KeepTryingTheFile(engine::BackgroundWork* work) {
  work_ = work;
  if (!work_) opening_.reset();
}

void SettingsStore::Poll(double nowSeconds) {
  if (path_.empty()) return;
  lastPoll_ = nowSeconds;
  if (file_) {
    if (!HasUnsaved()) {
      unsavedSince_ = -1;
      return;
    }
    if (unsavedSince_ < 0) {
      unsavedSince_ = nowSeconds;
      nextTry_ = nowSeconds + kFirstRetrySeconds;
    }
    if (nowSeconds < nextTry_) return;
    // Never waits: a lock still held fails at once and is tried again later.
    nextTry_ = nowSeconds + kFirstRetrySeconds;
    if (WriteUnsaved()) unsavedSince_ = -1;
    return;
  }
  if (!work_) return;
  if (opening_) {
    // Without workers (a page that cannot start threads) the attempt is
    // made here, when it is taken.
    if (!opening_->ready() && work_->threads() > 0) return;
    std::shared_ptr<SettingsOpening> opening = std::move(opening_->Take());
    opening_.reset();
    Report(opening->notes);
    if (!opening->movedTo.empty()) movedTo_ = opening->movedTo;
    if (opening->result == SettingsOpening::Result::kOk) {
      Adopt(*opening);
      return;
    }
    nextTry_ = nowSeconds + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
    return;
  }
  if (nextTry_ < 0) nextTry_ = nowSeconds + retryDelay_;
  if (nowSeconds < nextTry_) return;
  opening_ = work_->Post<std::shared_ptr<SettingsOpening>>(
      [path = path_] { return std::make_shared<SettingsOpening>(SettingsFile::Open(path)); });
}

void SettingsStore::Adopt(SettingsOpening& opening) {
  file_ = std::move(opening.file);
  // What the file holds stands where this run has not written since start;
  // what this run wrote or deleted is newer and goes into the file. The
  // store started empty, so every value it holds was written this run
  // (whichever way it was written).
  for (const auto& entry : values_) unsaved_.insert(entry.first);
  if (!unsavedDeleteAll_) {
    for (auto& [key, value] : opening.values) {
      if (!unsaved_.contains(key)) values_.insert_or_assign(key, std::move(value));
    }
  }
  nextTry_ = -1;
  retryDelay_ = kFirstRetrySeconds;
  if (HasUnsaved()) WriteUnsaved();
  if (HasUnsaved()) unsavedSince_ = lastPoll_;
  Log::Debug("settings: {} is open again; progress is saved from now on", path_);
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
  if (!file_) {
    // Kept for the file, should it open later.
    if (progressNotSaved()) unsaved_.insert(it->first);
    return;
  }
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
  if (!file_) {
    if (progressNotSaved()) unsaved_.insert(owned);
    return;
  }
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
  if (!file_) {
    if (progressNotSaved()) unsavedDeleteAll_ = true;
    return;
  }
  int rc = file_->Exec("DELETE FROM settings");
  if (IsDiskFull(rc) && file_->FoldLogAndTruncate()) rc = file_->Exec("DELETE FROM settings");
  if (rc != SQLITE_OK) {
    ReportWriteFailure("delete all values in", file_->LastError());
    unsavedDeleteAll_ = true;
  }
}

void SettingsStore::ReportWriteFailure(const std::string& what, const std::string& why) {
  // A lock held elsewhere fails every write in a row: one line until the
  // trouble changes or a write gets through.
  if (why == lastWriteFailure_) return;
  Log::Error("settings: could not {} {}: {}", what, path_, why);
  lastWriteFailure_ = why;
}

bool SettingsStore::Apply(const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    if (change.value) {
      values_.insert_or_assign(change.key, *change.value);
    } else {
      values_.erase(change.key);
    }
    if (file_) unsaved_.insert(change.key);
  }
  return file_ && WriteUnsaved();
}

bool SettingsStore::WriteValue(const std::string& key, const Value& value) {
  int rc = file_->Write(key, value);
  // A full disk: the log may be holding the space; fold it in, cut it, and
  // write again before giving up.
  if (IsDiskFull(rc) && file_->FoldLogAndTruncate()) rc = file_->Write(key, value);
  if (rc != SQLITE_DONE) {
    ReportWriteFailure("write \"" + key + "\" to", file_->LastError());
    return false;
  }
  lastWriteFailure_.clear();
  return true;
}

bool SettingsStore::WriteDelete(const std::string& key) {
  int rc = file_->Delete(key);
  if (IsDiskFull(rc) && file_->FoldLogAndTruncate()) rc = file_->Delete(key);
  if (rc != SQLITE_DONE) {
    ReportWriteFailure("delete \"" + key + "\" in", file_->LastError());
    return false;
  }
  lastWriteFailure_.clear();
  return true;
}

bool SettingsStore::Save() {
  if (!file_) return false;
  if (HasUnsaved() && !WriteUnsaved()) return false;
  // Every commit is already in the log, safe from the process being killed;
  // folding it into the file syncs it to the disk and keeps the log short.
  // That waits on the disk, so it runs beside the frame (a ruby is saved in
  // the middle of play).
  if (!checkpointer_)
    checkpointer_ = std::make_unique<LogCheckpointer>(file_->db(), path_, pacing_);
  checkpointer_->Request();
  return true;
}

int SettingsStore::TryWriteUnsaved(std::string& why) {
  // In one transaction: either every pending change lands or none.
  int rc = file_->Exec("BEGIN IMMEDIATE");
  auto ok = [&rc] { return rc == SQLITE_OK || rc == SQLITE_DONE; };
  if (ok() && unsavedDeleteAll_) {
    rc = file_->Exec("DELETE FROM settings");
    for (auto it = values_.begin(); ok() && it != values_.end(); ++it) {
      rc = file_->Write(it->first, it->second);
    }
  } else {
    for (auto it = unsaved_.begin(); ok() && it != unsaved_.end(); ++it) {
      auto v = values_.find(*it);
      rc = v != values_.end() ? file_->Write(v->first, v->second) : file_->Delete(*it);
    }
  }
  if (ok()) rc = file_->Exec("COMMIT");
  if (!ok()) {
    // The message of the failure itself, not of the rollback.
    why = file_->LastError();
    file_->Exec("ROLLBACK");
    return rc;
  }
  unsaved_.clear();
  unsavedDeleteAll_ = false;
  return SQLITE_OK;
}

bool SettingsStore::WriteUnsaved() {
  std::string why;
  int rc = TryWriteUnsaved(why);
  // A full disk: the log may be holding the space; fold it in, cut it, and
  // try once more before giving up.
  if (IsDiskFull(rc) && file_->FoldLogAndTruncate()) rc = TryWriteUnsaved(why);
  if (rc == SQLITE_OK) {
    lastWriteFailure_.clear();
    return true;
  }
  ReportWriteFailure("save", why);
  return false;
}

}  // namespace platform
