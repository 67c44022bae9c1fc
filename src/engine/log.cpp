#include "engine/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace engine {
namespace {

struct LogState {
  Log::Sink sink;
  bool console = true;
  LogLevel consoleLevel = LogLevel::kInfo;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::logger> file;

  spdlog::logger& Get() {
    // The first line may come from any thread (the art workers log too): the
    // console logger is made once, and kept out of spdlog's registry so that
    // two first lines at once cannot both try to register it.
    std::call_once(made, [this] {
      logger = std::make_shared<spdlog::logger>(
          "nimbora", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
      logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
      logger->set_level(spdlog::level::debug);
    });
    return *logger;
  }
  std::once_flag made;
};

LogState& State() {
  static LogState state;
  return state;
}

void WriteTo(spdlog::logger& logger, LogLevel level, std::string_view text) {
  switch (level) {
    case LogLevel::kError:
      logger.error("{}", text);
      break;
    case LogLevel::kInfo:
      logger.info("{}", text);
      break;
    case LogLevel::kDebug:
      logger.debug("{}", text);
      break;
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.console && level >= s.consoleLevel) WriteTo(s.Get(), level, text);
  if (s.file) WriteTo(*s.file, level, text);
  if (s.sink) s.sink(level, text);
}

bool Log::OpenFile(const std::string& path, size_t maxBytes, size_t keep, std::string& error) {
  CloseFile();
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keep);
    auto file = std::make_shared<spdlog::logger>("nimbora-file", std::move(sink));
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    file->set_level(spdlog::level::debug);
    // Every line reaches the disk as it is written: the lines before a crash
    // are the ones that matter.
    file->flush_on(spdlog::level::debug);
    State().file = std::move(file);
  } catch (const spdlog::spdlog_ex& e) {
    error = e.what();
    return false;
  }
  return true;
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file) s.file->flush();
  s.file.reset();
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
