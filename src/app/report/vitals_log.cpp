/*
 * Gathers frame costs and, after every kFramesPerLine frames, writes one line of percentiles,
 * memory use and progress, then starts a new batch. Open has to succeed first: until then OnFrame
 * does nothing, not even count frames. Frames after the last full batch leave no line.
 */
#include "app/report/vitals_log.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>

#include "app/report/frame_cost_stats.h"
#include "app/report/run_report.h"
#include "engine/engine.h"

namespace app {

VitalsLog::VitalsLog(engine::Engine& engine, const RunReport& report)
    : engine_(engine), report_(report) {
  costs_.reserve(kFramesPerLine);
}

bool VitalsLog::Open(const std::string& path, std::string& error) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  out_ << "frames\tgame_seconds\trss_kb\tcost_median_ms\tcost_p99_ms\truns_started\n" << std::flush;
  if (!out_) {
    error = "cannot write the vitals log " + path;
    return false;
  }
  return true;
}

int64_t VitalsLog::ResidentKilobytes() {
  // The second field of statm is the resident set in pages.
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long size = 0, resident = 0;
  const int read = std::fscanf(f, "%lld %lld", &size, &resident);
  std::fclose(f);
  if (read != 2) return 0;
  // With 4096-byte pages, 2500 resident pages give 10000 kB.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void VitalsLog::OnFrame(double costSeconds) {
  if (!out_.is_open()) return;
  costs_.push_back(costSeconds);
  if (++frames_ % kFramesPerLine != 0) return;
  // Percentile sorts costs_ in place; frame order is lost, but the batch is cleared right after.
  const double median = Percentile(costs_, 50.0) * 1000.0;
  const double p99 = Percentile(costs_, 99.0) * 1000.0;
  costs_.clear();
  out_ << fmt::format("{}\t{:.2f}\t{}\t{:.3f}\t{:.3f}\t{}\n", frames_, engine_.time.time,
                      ResidentKilobytes(), median, p99, report_.runsStarted())
       << std::flush;
  // The flag is not reset, so one failed line keeps ok() false.
  if (!out_) failed_ = true;
}

}  // namespace app
