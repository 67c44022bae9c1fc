#include "platform/settings/log_checkpointer.h"

#include <sqlite3.h>

#include <thread>

#include "engine/wake_signal.h"

namespace platform {

struct LogCheckpointer::State {
  explicit State(std::string p) : path(std::move(p)) {}

  const std::string path;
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

  void Run() {
    sqlite3* db = nullptr;
    // A pass asked for before the store closes is still made.
    while (signal.WaitForTurn(true)) {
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

LogCheckpointer::LogCheckpointer(sqlite3* /*db*/, std::string path)
    : state_(std::make_unique<State>(std::move(path))) {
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
