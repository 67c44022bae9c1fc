#pragma once
// A long run's vital signs, one line per minute of game time: the frames
// run, game seconds, resident memory, and the median and 99th-percentile
// real cost of that minute's frames. The soak reads it to tell memory
// growth and frame-cost drift over hours of play.
//
// Tab-separated, with a header line:
//   frames  game_seconds  rss_kb  cost_median_ms  cost_p99_ms  runs_started
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class RunReport;

class VitalsLog {
 public:
  static constexpr int kFramesPerLine = 3600;

  VitalsLog(engine::Engine& engine, const RunReport& report);

  /// Creates `path` with its header; false with `error` set when it cannot.
  bool Open(const std::string& path, std::string& error);
  /// After each frame with its real cost; writes a line every kFramesPerLine.
  void OnFrame(double costSeconds);
  /// False when a line could not be written.
  bool ok() const { return !failed_; }

  /// The resident memory of this process in kB (0 where it cannot be read).
  static int64_t ResidentKilobytes();

 private:
  engine::Engine& engine_;
  const RunReport& report_;
  std::ofstream out_;
  std::vector<double> costs_;
  int64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace app
