#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs `write` with the process's stderr sent to a file; returns what it got.
template <typename F>
std::string CaptureStderr(F write) {
  std::string path = std::string(NIMBORA_BINARY_DIR) + "/log-test-" + std::to_string(getpid());
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  FILE* file = std::fopen(path.c_str(), "w");
  dup2(fileno(file), STDERR_FILENO);
  write();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::fclose(file);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return text;
}

// A player's terminal shows info and errors; the debug story appears only when
// asked for, and the sink (tests, the report) sees every line either way.
TEST(Log, ConsoleShowsInfoAndAboveUnlessAskedForMore) {
  std::vector<std::string> seen;
  engine::Log::SetSink([&](engine::LogLevel, std::string_view text) { seen.emplace_back(text); });
  auto writeAll = [] {
    engine::Log::Debug("story line");
    engine::Log::Info("seed line");
    engine::Log::Error("problem line");
  };
  std::string byDefault = CaptureStderr(writeAll);
  EXPECT_EQ(byDefault.find("story line"), std::string::npos) << byDefault;
  EXPECT_NE(byDefault.find("seed line"), std::string::npos) << byDefault;
  EXPECT_NE(byDefault.find("problem line"), std::string::npos) << byDefault;

  engine::Log::SetConsoleLevel(engine::LogLevel::kDebug);
  std::string verbose = CaptureStderr(writeAll);
  EXPECT_NE(verbose.find("story line"), std::string::npos) << verbose;

  engine::Log::SetConsoleLevel(engine::LogLevel::kError);
  std::string quiet = CaptureStderr(writeAll);
  EXPECT_EQ(quiet.find("seed line"), std::string::npos) << quiet;
  EXPECT_NE(quiet.find("problem line"), std::string::npos) << quiet;

  engine::Log::SetConsoleLevel(engine::LogLevel::kInfo);
  engine::Log::SetSink({});
  EXPECT_EQ(seen.size(), 9u);
}

}  // namespace
