// Start-up failures the program itself meets, said once on the console in
// the "nimbora: ..." form of every other start-up failure.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/test_support.h"

namespace {

using testing_support::TempDir;

std::string RunNimbora(const TempDir& dir, const std::string& flags, int& exitCode) {
  const std::string command =
      std::string("'") + NIMBORA_BINARY_DIR + "/src/nimbora' --headless --scene Main --config '" +
      NIMBORA_SOURCE_DIR + "/tests/replay/sessions/offline.json' --data-dir '" + dir.File("data") +
      "' " + flags + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// A parent timing the start-up waits on that descriptor: a closed one must
// not pass unnoticed, and the game still plays.
TEST(StartUpFailures, AClosedReadyDescriptorIsSaidOnceAndTheGameRuns) {
  TempDir dir("ready-fd");
  int exitCode = -1;
  const std::string output = RunNimbora(dir, "--frames 3 --seed 1 --ready-fd 57", exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  const std::string line = "nimbora: --ready-fd 57: cannot write: Bad file descriptor";
  const size_t at = output.find(line);
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_EQ(output.find(line, at + 1), std::string::npos) << output;
}

}  // namespace
