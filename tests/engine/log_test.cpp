#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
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

// The log file keeps the whole story, debug lines included, while the
// console shows only what it is set to; it rolls over at its size and keeps
// a bounded number of old files.
TEST(Log, TheFileKeepsEveryLineAndRollsOverWithinItsBound) {
  const std::string dir =
      std::string(NIMBORA_BINARY_DIR) + "/log-file-test-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/nimbora.log";
  std::string error;
  ASSERT_TRUE(engine::Log::OpenFile(path, 4096, 2, error)) << error;
  std::string console = CaptureStderr([] {
    engine::Log::Debug("diagnostic for the developer");
    engine::Log::Info("seed line");
  });
  EXPECT_EQ(console.find("diagnostic for the developer"), std::string::npos) << console;
  std::ifstream first(path);
  std::string text((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[debug] diagnostic for the developer"), std::string::npos) << text;
  EXPECT_NE(text.find("[info] seed line"), std::string::npos) << text;

  engine::Log::SetConsoleEnabled(false);
  for (int i = 0; i < 500; ++i) engine::Log::Debug("line {} of a long session", i);
  engine::Log::SetConsoleEnabled(true);
  engine::Log::CloseFile();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    ++files;
    EXPECT_LE(entry.file_size(), 4096u) << entry.path();
  }
  EXPECT_EQ(files, 3);  // the file and two older ones
  std::ifstream last(path);
  std::string newest((std::istreambuf_iterator<char>(last)), std::istreambuf_iterator<char>());
  EXPECT_NE(newest.find("line 499 of a long session"), std::string::npos);

  // A file standing where the folder should be: refused, with the reason.
  std::ofstream(dir + "/not-a-folder") << "x";
  EXPECT_FALSE(engine::Log::OpenFile(dir + "/not-a-folder/nimbora.log", 4096, 2, error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
