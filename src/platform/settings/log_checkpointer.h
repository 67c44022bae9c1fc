#pragma once
// Folds a SQLite file's write-ahead log into the file itself, which syncs it
// to the disk, without the caller waiting: on the desktop a thread of its own
// does it through a connection of its own, once the requests pause. Requests
// made while a pass runs are served by one more pass. In the browser it is
// done at once.
#include <chrono>
#include <memory>
#include <string>

struct sqlite3;

namespace platform {

/// When a pass is made. Saves come in runs during play (a star, then the
/// next), and while a pass syncs the disk, a commit of the game's own
/// connection waits for the sync on common file systems (the journal of
/// the whole file system is flushed): a few milliseconds of a frame, tens
/// on a busy disk. So a pass waits until requests pause for `quiet`, or at
/// most `longest` after the first request it serves. Each commit survives
/// the process being killed at once either way; this is how long a commit
/// may wait for the disk itself (a power cut).
struct LogCheckpointPacing {
  std::chrono::milliseconds quiet{2000};
  std::chrono::milliseconds longest{30000};
};

class LogCheckpointer {
 public:
  using Pacing = LogCheckpointPacing;

  /// `db`: the caller's open connection to the file at `path` (used in the
  /// browser, where there is no thread to do it beside the frame).
  LogCheckpointer(sqlite3* db, std::string path, Pacing pacing = {});
  /// Finishes the pass asked for, if any, and closes its connection.
  ~LogCheckpointer();
  LogCheckpointer(const LogCheckpointer&) = delete;
  LogCheckpointer& operator=(const LogCheckpointer&) = delete;

  /// Asks for a pass; returns at once.
  void Request();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
