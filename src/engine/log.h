#pragma once
// The game's log: debug for the story of a run, info for the few lines a
// player running the program from a terminal wants (the seed, a missing sound
// device), error for what went wrong. Texts are for developers only, never
// shown to the player.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { kDebug, kInfo, kError };

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::kDebug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::kInfo, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::kError, fmt::format(f, std::forward<Args>(args)...));
  }

  /// Sends every line to `sink` as well as to the console (tests read the log
  /// this way). Pass an empty function to stop.
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void SetSink(Sink sink);

  /// Silences the console output, keeping the sink (benchmarks, the bot).
  static void SetConsoleEnabled(bool enabled);

  /// The lowest level written to the console (info unless changed); the sink
  /// sees every line whatever this is.
  static void SetConsoleLevel(LogLevel level);

  /// Writes every line, debug included and whatever the console shows, to
  /// the file at `path` too: the developer's story of a session, kept beside
  /// the save. At `maxBytes` the file moves to `path`.1 (and so on, `keep`
  /// old files at most). False, with the reason in `error`, when the file
  /// cannot be opened; the console goes on as before.
  static bool OpenFile(const std::string& path, size_t maxBytes, size_t keep, std::string& error);
  /// Stops writing to the log file (flushed and closed).
  static void CloseFile();
};

}  // namespace engine
