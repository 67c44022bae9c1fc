/*
 * Routes each line first to a coloured stderr logger, if the console is on and the level reaches
 * its threshold, then to the sink, if one is set. The static methods share the one LogState behind
 * State(), so a changed setting applies from the next Write.
 */
#include "engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
  Log::Sink sink;
  bool console = true;
  LogLevel consoleLevel = LogLevel::kInfo;
  std::shared_ptr<spdlog::logger> logger;

  // Made on the first console line and then kept, because spdlog refuses a second logger of the
  // same name.
  spdlog::logger& Get() {
    if (!logger) {
      logger = spdlog::stderr_color_mt("nimbora");
      logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
      // The logger lets debug through so that consoleLevel alone decides what is shown.
      logger->set_level(spdlog::level::debug);
    }
    return *logger;
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.console && level >= s.consoleLevel) {
    switch (level) {
      case LogLevel::kError:
        // Passing the text as an argument keeps braces inside it from being parsed as a format
        // string.
        s.Get().error("{}", text);
        break;
      case LogLevel::kInfo:
        s.Get().info("{}", text);
        break;
      case LogLevel::kDebug:
        s.Get().debug("{}", text);
        break;
    }
  }
  if (s.sink) s.sink(level, text);
}

void Log::SetSink(Sink sink) {
  State().sink = std::move(sink);
}

void Log::SetConsoleEnabled(bool enabled) {
  State().console = enabled;
}

void Log::SetConsoleLevel(LogLevel level) {
  State().consoleLevel = level;
}

}  // namespace engine
