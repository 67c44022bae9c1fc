#include "platform/settings/log_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

#include "engine/wake_signal.h"

namespace platform {

struct LogCheckpointer::State {
  State(std::string p, Pacing pace) : path(std::move(p)), pacing(pace) {}

  const std::string path;
  const Pacing pacing;
  engine::WakeSignal signal;  // asked: a pass to make
  std::thread worker;

  // A connection only knows the file keeps a log once it has read it.
  bool Open(sqlite3*& db) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA schema_version;", nullptr, nullptr, nullptr) == SQLITE_OK) {
      return true;
    }
    sqlite3_close(db);
    db = nullptr;
    return false;
  }

  // Until no request has come for `quiet`, `longest` has passed since the
  // first, or the store closes.
  void WaitForAPause() {
    const auto latest = std::chrono::steady_clock::now() + pacing.longest;
    while (!signal.stopping()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          latest - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !signal.AskedWithin(std::min(pacing.quiet, left))) return;
    }
  }

  void Run() {
    sqlite3* db = nullptr;
    // A pass asked for before the store closes is still made.
    while (signal.WaitForTurn(true)) {
      WaitForAPause();
      // Its own connection: SQLite lets one connection fold the log while
      // another writes. It never creates the file; one that cannot be opened
      // is tried again at the next request.
      if (!db && !Open(db)) continue;
      // Passive: it never waits for a reader or writer; what it cannot fold
      // now goes with the next pass (or the store's close).
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close(db);
  }
};

LogCheckpointer::LogCheckpointer(sqlite3* /*db*/, std::string path, Pacing pacing)
    : state_(std::make_unique<State>(std::move(path), pacing)) {
  state_->worker = std::thread([state = state_.get()] { state->Run(); });
}

LogCheckpointer::~LogCheckpointer() {
  state_->signal.Stop();
  state_->worker.join();
}

void LogCheckpointer::Request() {
  state_->signal.Ask();
}

}  // namespace platform
