#pragma once
// Runs the real nimbora program headless, as a player's machine would, and
// reads what it leaves: its exit code and output, and its run report.
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/test_support.h"

namespace replay_test {

struct ProgramRun {
  int exitCode = -1;
  std::string output;
};

/// `nimbora --headless FLAGS`, its standard error with its output.
inline ProgramRun RunNimbora(const std::string& flags) {
  const std::string command =
      std::string("'") + NIMBORA_BINARY_DIR + "/src/nimbora' --headless " + flags + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

/// The report without the frame timings, which depend on the machine.
inline nlohmann::json Outcome(const std::string& path) {
  nlohmann::json report = nlohmann::json::parse(testing_support::ReadBytes(path), nullptr, false);
  if (report.is_object()) {
    report.erase("frame_cost_median_ms");
    report.erase("frame_cost_p99_ms");
  }
  return report;
}

}  // namespace replay_test
