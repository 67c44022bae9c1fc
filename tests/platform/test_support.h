/*
 * Gives disk tests a private folder with whole-file byte access, and log tests a sink whose lines
 * they can search afterwards. Both classes work by scope: the constructor sets up the folder or
 * sink and the destructor undoes it, so an object must stay alive for as long as its folder or
 * lines are needed.
 */
#pragma once
// Helpers for tests that touch the disk or read the log.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"

namespace testing_support {

/// A fresh folder under the build tree, removed when the test ends.
class TempDir {
 public:
  explicit TempDir(const std::string& name) {
    // The process id keeps parallel test processes apart. Within one process, two live objects
    // with the same name would share a folder, and the second would empty it.
    path_ = std::filesystem::path(NIMBORA_BINARY_DIR) / "test-tmp" /
            (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have taken away the folder's permissions, which would block the removal. The
    // error code keeps both calls from throwing inside a destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so the class cannot be copied and the destructor must
    // replace the sink. It sets an empty one and does not bring back an earlier sink.
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { engine::Log::SetSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool HasError(const std::string& fragment) const {
    for (const auto& l : lines_) {
      if (l.level == engine::LogLevel::kError && l.text.find(fragment) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  /// A line at `level` holding `fragment`.
  bool Has(engine::LogLevel level, const std::string& fragment) const {
    for (const auto& l : lines_) {
      if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  int ErrorCount() const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == engine::LogLevel::kError;
    return n;
  }
  std::string All() const {
    std::string s;
    for (const auto& l : lines_) s += l.text + "\n";
    return s;
  }

 private:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines_;
};

}  // namespace testing_support
