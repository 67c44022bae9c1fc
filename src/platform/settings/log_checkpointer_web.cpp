#include <sqlite3.h>

#include "platform/settings/log_checkpointer.h"

namespace platform {

// The page has no thread to spare: the pass runs in the caller.
struct LogCheckpointer::State {
  sqlite3* db;
};

LogCheckpointer::LogCheckpointer(sqlite3* db, std::string /*path*/, Pacing /*pacing*/)
    : state_(std::make_unique<State>(State{db})) {}

LogCheckpointer::~LogCheckpointer() = default;

void LogCheckpointer::Request() {
  sqlite3_wal_checkpoint_v2(state_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace platform
