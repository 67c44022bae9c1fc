// The soak's vitals log: one line per game minute with the frames, game
// time, resident memory and that minute's frame cost.
#include "app/report/vitals_log.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/report/run_report.h"
#include "engine/engine.h"
#include "platform/test_support.h"

namespace {

TEST(VitalsLog, WritesALinePerGameMinuteWithThatMinutesCost) {
  testing_support::TempDir dir("vitals-log");
  engine::Engine engine;
  app::RunReport report(engine);
  app::VitalsLog vitals(engine, report);
  std::string error;
  ASSERT_TRUE(vitals.Open(dir.File("vitals.tsv"), error)) << error;
  constexpr int kMinute = app::VitalsLog::kFramesPerLine;
  for (int i = 0; i < 2 * kMinute + 10; ++i) {
    engine.RunFrame(1.0 / 60.0);
    // The first minute costs 2 ms a frame, the second 8 ms.
    vitals.OnFrame(i < kMinute ? 0.002 : 0.008);
  }
  EXPECT_TRUE(vitals.ok());
  std::istringstream lines(testing_support::ReadBytes(dir.File("vitals.tsv")));
  std::string header, first, second, extra;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, extra)) << "a line for a minute not yet over: " << extra;
  EXPECT_EQ(header, "frames\tgame_seconds\trss_kb\tcost_median_ms\tcost_p99_ms\truns_started");
  long long frames = 0, rss = 0;
  double seconds = 0, median = 0, p99 = 0;
  int runs = -1;
  std::istringstream(first) >> frames >> seconds >> rss >> median >> p99 >> runs;
  EXPECT_EQ(frames, kMinute);
  EXPECT_NEAR(seconds, 60.0, 0.01);
  EXPECT_GT(rss, 1000);  // this test process is well over a megabyte
  EXPECT_DOUBLE_EQ(median, 2.0);
  EXPECT_EQ(runs, 0);
  std::istringstream(second) >> frames >> seconds >> rss >> median >> p99;
  EXPECT_EQ(frames, 2 * kMinute);
  EXPECT_DOUBLE_EQ(median, 8.0);
  EXPECT_DOUBLE_EQ(p99, 8.0);
}

}  // namespace
