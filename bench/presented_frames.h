#pragma once
// The game as the player meets it on the desktop: the real program in a real
// window, its frames presented and paced as it paces them, on the display
// this benchmark is given (DISPLAY), or on a virtual one it starts (Xvfb)
// when there is none. Measures what its report says of the frames (present
// included) and how much of a core the process takes, CPU time over wall
// time, children and threads included.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace bench {

/// In a forked child, before exec: its output goes nowhere (only calls that
/// are safe between fork and exec).
inline void QuietChild() {
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) {
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
  }
}

struct PresentedRun {
  bool ok = false;
  double frameMedianMs = 0;
  double frameP99Ms = 0;
  double cpuPercent = 0;
  /// The most memory the program held at once (its peak resident set).
  double peakRssMib = 0;
};

/// A display to open windows on: the caller's, or an Xvfb started here and
/// stopped when this goes.
class Display {
 public:
  Display() {
    const char* given = std::getenv("DISPLAY");
    if (given && *given) {
      name_ = given;
      return;
    }
    for (int n = 90; n < 100 && name_.empty(); ++n) {
      const std::string name = ":" + std::to_string(n);
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      std::fflush(nullptr);
      const pid_t child = fork();
      if (child == 0) {
        QuietChild();
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      if (child < 0) return;
      for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
          xvfb_ = child;
          name_ = name;
          return;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) break;  // Xvfb gave up
      }
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
    }
  }
  ~Display() {
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  /// Empty when there is no display and none could be started.
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  pid_t xvfb_ = -1;
};

/// Runs the game in a window on `display` for `seconds` of its own frames
/// (60 a second): at home when `bot` is false, playing Classic when true.
inline PresentedRun RunPresented(const std::filesystem::path& game, const std::string& display,
                                 const std::string& config, double seconds, bool bot) {
  PresentedRun run;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("nimbora-presented-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string frames = std::to_string(static_cast<int>(seconds * 60));
  const std::string report = (dir / "report.json").string(), data = (dir / "data").string();
  std::vector<std::string> args = {game.string(), "--scene",  "Main",       "--frames", frames,
                                   "--seed",      "1",        "--data-dir", data,       "--config",
                                   config,        "--report", report};
  if (bot) args.push_back("--bot");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    QuietChild();
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::filesystem::remove_all(dir);
    return run;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::ifstream in(report);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  std::filesystem::remove_all(dir);
  if (!parsed.is_object() || !parsed.contains("frame_cost_median_ms")) return run;
  run.ok = true;
  run.frameMedianMs = parsed.value("frame_cost_median_ms", 0.0);
  run.frameP99Ms = parsed.value("frame_cost_p99_ms", 0.0);
  run.cpuPercent = wall > 0 ? 100.0 * cpu / wall : 0;
  run.peakRssMib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

}  // namespace bench
