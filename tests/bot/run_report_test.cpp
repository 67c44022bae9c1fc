// The run report: percentiles of frame costs, run counting from the game
// state, and the JSON it writes.
#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/report/frame_cost_stats.h"
#include "app/report/run_report.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "framework/prefs/cprefs.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "platform/settings/settings_store.h"
#include "platform/test_support.h"

namespace {

using State = MainController::GameState;

TEST(FrameCostStats, PercentilesOfKnownLists) {
  struct Case {
    std::vector<double> values;
    double percent;
    double expected;
  };
  const std::vector<Case> cases = {
      {{}, 50, 0.0},
      {{7}, 50, 7.0},
      {{7}, 99, 7.0},
      {{3, 1, 2}, 50, 2.0},
      {{4, 1, 3, 2}, 50, 2.5},  // even count: mean of the middle two
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 1.0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 100, 10.0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9.1},
      // 101 values 0..100 in reverse: the 99th percentile is exactly 99.
      {[] {
         std::vector<double> v;
         for (int i = 100; i >= 0; --i) v.push_back(i);
         return v;
       }(),
       99, 99.0},
      // One slow frame among 199 fast ones lifts the 99th percentile only
      // part of the way.
      {[] {
         std::vector<double> v(199, 1.0);
         v.push_back(101.0);
         return v;
       }(),
       99, 1.0},
      {{5, 5, 5, 100}, 99, 97.15},
  };
  for (const Case& c : cases) {
    std::vector<double> values = c.values;
    EXPECT_NEAR(app::Percentile(values, c.percent), c.expected, 1e-9)
        << "p" << c.percent << " of " << c.values.size() << " values";
    // The same lists as frame costs in milliseconds, kept in the histogram:
    // within its 0.1% of the exact figure.
    app::FrameCostHistogram histogram;
    for (double v : c.values) histogram.Add(v / 1000.0);
    EXPECT_NEAR(histogram.Percentile(c.percent) * 1000.0, c.expected, c.expected * 1e-3 + 1e-12)
        << "histogram p" << c.percent << " of " << c.values.size() << " values";
  }
}

TEST(FrameCostStats, TheHistogramTakesCostsOutsideItsRange) {
  app::FrameCostHistogram histogram;
  for (double cost : {-1.0, 0.0, 1e-9, std::nan(""), 1e9, 30.0}) histogram.Add(cost);
  EXPECT_EQ(histogram.Count(), 6);
  EXPECT_EQ(histogram.Percentile(0), 0.0);  // the negative, zero, tiny and NaN ones
  EXPECT_EQ(histogram.Percentile(100), app::FrameCostHistogram::kMaxSeconds);
}

class RunReportTest : public ::testing::Test {
 protected:
  RunReportTest() {
    store_ = platform::SettingsStore::Open(dir_.File("settings.db"));
    CPrefs::Bind(store_.get());
    MainController::gameState = MainController::lastState = State::START;
  }
  ~RunReportTest() override {
    CPrefs::Bind(nullptr);
    MainController::gameState = MainController::lastState = State::START;
  }

  /// `n` frames of 1/60 s in `state`, each costing `cost` seconds.
  void Frames(State state, int n, double cost = 0.001) {
    MainController::gameState = state;
    for (int i = 0; i < n; ++i) {
      engine_.RunFrame(1.0 / 60.0);
      report_.OnFrame(cost);
    }
  }

  testing_support::TempDir dir_{"runreport"};
  std::unique_ptr<platform::SettingsStore> store_;
  engine::Engine engine_;
  app::RunReport report_{engine_};
};

TEST_F(RunReportTest, CountsRunsAndClassicSurvivalFromTheGameState) {
  Vantorel::Utils::SetGameMode(Vantorel::Utils::CLASSIC_MODE);
  Frames(State::START, 30);
  Frames(State::PLAYING, 120);   // 2 s played
  Frames(State::PAUSED, 60);     // the hit and the break: not survival, same run
  Frames(State::GAME_OVER, 90);  // run over
  Frames(State::PLAYING, 60);    // second run, 1 s
  Frames(State::PAUSED, 30);     // pause screen
  Frames(State::PLAYING, 30);    // resumed: 0.5 s more
  Frames(State::GAME_OVER, 10);
  Vantorel::Utils::SetGameMode(Vantorel::Utils::CHALLENGE_MODE);
  Frames(State::LOADED, 10);
  Frames(State::PLAYING, 60);  // a challenge run: counted, but not Classic survival
  Frames(State::COMPLETED, 10);
  Frames(State::PLAYING, 30);  // still going at the end

  EXPECT_EQ(report_.runsStarted(), 4);
  EXPECT_EQ(report_.runsEnded(), 3);
  EXPECT_EQ(report_.challengesCompleted(), 1);
  ASSERT_EQ(report_.classicSurvivalSeconds().size(), 2u);
  EXPECT_NEAR(report_.classicSurvivalSeconds()[0], 2.0, 1e-3);
  EXPECT_NEAR(report_.classicSurvivalSeconds()[1], 1.5, 1e-3);
}

// A tap on pause leaves the run PLAYING with the time scale at 0. A pause
// that is resumed keeps the run; one that stands to the run's end, or to the
// program's, has its run refused.
TEST_F(RunReportTest, RefusesRunsThatStoodFrozenToTheirEnd) {
  Vantorel::Utils::SetGameMode(Vantorel::Utils::CLASSIC_MODE);
  auto frozenFrames = [&](int n) {
    engine_.time.timeScale = 0.0f;
    Frames(State::PLAYING, n);
    engine_.time.timeScale = 1.0f;
  };
  Frames(State::PLAYING, 60);
  frozenFrames(20 * 60);  // paused 20 s, then resumed
  Frames(State::PLAYING, 60);
  Frames(State::GAME_OVER, 10);  // counted: 2 s of play

  Frames(State::PLAYING, 120);
  frozenFrames(10 * 60);  // frozen when it ends: refused
  Frames(State::START, 10);

  Frames(State::PLAYING, 60);
  frozenFrames(4 * 60);  // frozen a moment before it ends (the pause menu's road home)
  Frames(State::START, 10);

  Frames(State::PLAYING, 90);
  frozenFrames(6 * 60);  // still frozen when the program ends

  EXPECT_EQ(report_.runsStarted(), 4);
  EXPECT_EQ(report_.runsEnded(), 3);
  EXPECT_EQ(report_.runsRefusedFrozen(), 2);
  ASSERT_EQ(report_.classicSurvivalSeconds().size(), 2u);
  EXPECT_NEAR(report_.classicSurvivalSeconds()[0], 2.0, 1e-3);
  EXPECT_NEAR(report_.classicSurvivalSeconds()[1], 1.0, 1e-3);
  const nlohmann::json j = nlohmann::json::parse(report_.ToJson());
  EXPECT_EQ(j["runs_refused_frozen"], 2);
  EXPECT_EQ(j["classic_run_in_progress_seconds"], 0.0);
}

// The last level's result goes COMPLETED -> PAUSED inside one frame; every
// completion still counts, once.
TEST_F(RunReportTest, ACompletionShorterThanAFrameIsCountedOnce) {
  Vantorel::Utils::SetGameMode(Vantorel::Utils::CHALLENGE_MODE);
  for (int level = 0; level < 3; ++level) {
    Frames(State::LOADED, 5);
    Frames(State::PLAYING, 30);
    MainController::SetState(State::COMPLETED);
    if (level == 2) MainController::SetState(State::PAUSED);  // the all-completed screen
    report_.OnFrame(0.001);
    Frames(MainController::gameState, 5);
  }
  EXPECT_EQ(report_.runsStarted(), 3);
  EXPECT_EQ(report_.runsEnded(), 3);
  EXPECT_EQ(report_.challengesCompleted(), 3);
}

TEST_F(RunReportTest, WritesEveryFieldAsJson) {
  Vantorel::Utils::SetGameMode(Vantorel::Utils::CLASSIC_MODE);
  Vantorel::Utils::SetBestScore(42);
  Vantorel::Utils::SetChallengeLevel(7);
  // 100 frames costing 1..100 ms, in a scrambled order.
  MainController::gameState = State::PLAYING;
  for (int i = 0; i < 100; ++i) {
    engine_.RunFrame(1.0 / 60.0);
    report_.OnFrame(((i * 37) % 100 + 1) / 1000.0);
  }
  Frames(State::GAME_OVER, 1, 0.0505);

  const std::string path = dir_.File("report.json");
  std::string error;
  ASSERT_TRUE(report_.Write(path, &error)) << error;
  std::ifstream in(path);
  const nlohmann::json j = nlohmann::json::parse(in);

  for (const char* key :
       {"frames", "game_seconds", "runs_started", "runs_ended", "challenges_completed",
        "best_score", "final_state", "challenge_level", "classic_survival_seconds",
        "classic_run_in_progress_seconds", "frame_cost_median_ms", "frame_cost_p99_ms"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
  EXPECT_EQ(j["frames"], 101);
  EXPECT_NEAR(j["game_seconds"].get<double>(), 101.0 / 60.0, 1e-3);
  EXPECT_EQ(j["runs_started"], 1);
  EXPECT_EQ(j["runs_ended"], 1);
  EXPECT_EQ(j["best_score"], 42);
  EXPECT_EQ(j["challenge_level"], 7);
  EXPECT_EQ(j["final_state"], "GAME_OVER");
  ASSERT_EQ(j["classic_survival_seconds"].size(), 1u);
  // 1..100 ms plus one of 50.5 ms: 101 values, the middle one is 50.5 ms.
  EXPECT_NEAR(j["frame_cost_median_ms"].get<double>(), 50.5, 0.05);
  EXPECT_NEAR(j["frame_cost_p99_ms"].get<double>(), 99.0, 0.1);
}

TEST_F(RunReportTest, UnwritablePathIsAnErrorAndLeavesNothing) {
  const std::string path = dir_.File("missing-folder/report.json");
  std::string error;
  EXPECT_FALSE(report_.Write(path, &error));
  EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST(RunReportClock, FrameEndedMeasuresTheFrameClockBetweenCalls) {
  testing_support::TempDir dir{"runreport-clock"};
  auto store = platform::SettingsStore::Open(dir.File("settings.db"));
  CPrefs::Bind(store.get());
  engine::ManualClock clock{100.0};
  engine::EngineOptions options;
  options.frameClock = &clock;
  options.wallClock = &clock;
  engine::Engine engine(options);
  app::RunReport report(engine);
  report.MarkFrameStart();
  for (double cost : {0.004, 0.002, 0.010}) {
    clock.Advance(cost);
    report.OnFrameEnded();
  }
  const nlohmann::json j = nlohmann::json::parse(report.ToJson());
  EXPECT_EQ(j["frames"], 3);
  EXPECT_NEAR(j["frame_cost_median_ms"].get<double>(), 4.0, 0.004);
  CPrefs::Bind(nullptr);
}

}  // namespace
