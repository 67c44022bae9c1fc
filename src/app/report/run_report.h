#pragma once
// What one run of the program did, gathered frame by frame and written as
// JSON when the program ends: frames and game time, runs started and ended,
// how long each Classic run survived, the stored best score and challenge
// level, the state the game ended in, the continue offers opened and granted
// and the rewarded adverts shown by source, the chosen character, the
// characters owned, the balance, the wallet exchanges accepted and the stars
// they gave, and the median and 99th-percentile real cost of a frame (kept
// in a histogram of fixed size, however long the program runs).
//
// A run that stands frozen (the time scale at 0, as a tap on the pause button
// leaves it) for kRefuseFrozenSeconds and ends so, or is still so when the
// program ends, is refused: its time is not survival, it is only counted.
//
// main times each Engine::RunFrame with the engine's frame clock and passes
// the cost to OnFrame after the frame; Write at the end.
#include <string>
#include <vector>

#include "app/report/frame_cost_stats.h"
#include "engine/connection.h"
#include "game/main_controller.h"

namespace engine {
class Engine;
}

namespace app {

class RunReport {
 public:
  explicit RunReport(engine::Engine& engine);
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  /// After each frame: `costSeconds` is the real time the frame took
  /// (simulation and drawing).
  void OnFrame(double costSeconds);
  /// For loops that only call back after each frame: the cost is the
  /// engine's frame-clock time since the previous call (or since
  /// MarkFrameStart).
  void OnFrameEnded();
  /// Restarts the interval OnFrameEnded measures (call before the first frame).
  void MarkFrameStart();

  int frames() const { return frames_; }
  int runsStarted() const { return runsStarted_; }
  int runsEnded() const { return runsEnded_; }
  int challengesCompleted() const { return challengesCompleted_; }
  /// Runs refused because they stood frozen to their end.
  int runsRefusedFrozen() const;
  /// Real seconds a run may stand frozen at its end and still count.
  static constexpr double kRefuseFrozenSeconds = 5.0;
  const std::vector<double>& classicSurvivalSeconds() const { return classicSurvival_; }

  /// The report as JSON text; reads the stored best score and challenge
  /// level and the current game state.
  std::string ToJson() const;
  /// Writes ToJson() to `path` (through a temporary file renamed into place,
  /// so a reader never sees half a report). False with `error` set when the
  /// file cannot be written.
  bool Write(const std::string& path, std::string* error = nullptr) const;

 private:
  using State = MainController::GameState;
  void RunEnded(State endedIn);

  engine::Engine& engine_;
  engine::Connection stateChanged_;
  int frames_ = 0;
  int runsStarted_ = 0;
  int runsEnded_ = 0;
  int challengesCompleted_ = 0;
  bool inRun_ = false;
  bool runIsClassic_ = false;
  double runStartGameSeconds_ = 0;
  /// Real seconds the run has stood frozen since it last moved.
  double frozenSeconds_ = 0;
  int runsRefusedFrozen_ = 0;
  double lastFrameEnd_ = -1;
  std::vector<double> classicSurvival_;
  FrameCostHistogram frameCosts_;
};

}  // namespace app
