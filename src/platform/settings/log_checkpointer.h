#pragma once
// Folds a SQLite file's write-ahead log into the file itself, which syncs it
// to the disk, without the caller waiting: on the desktop a thread of its own
// does it through a connection of its own. Requests made while a pass runs
// are served by one more pass. In the browser it is done at once.
#include <memory>
#include <string>

struct sqlite3;

namespace platform {

class LogCheckpointer {
 public:
  /// `db`: the caller's open connection to the file at `path` (used in the
  /// browser, where there is no thread to do it beside the frame).
  LogCheckpointer(sqlite3* db, std::string path);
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
