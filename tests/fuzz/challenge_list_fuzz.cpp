// A challenge level's list of group numbers: any text gives the numbers it
// spells, each read back the same way when written out.
#include <charconv>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "screens/challenge_controller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  const std::vector<int> numbers = ChallengeController::ParseListObstacles(text);
  if (numbers.size() > size / 2 + 1) std::abort();  // a number takes a digit and a blank
  std::string written;
  for (int n : numbers) written += std::to_string(n) + " ";
  if (ChallengeController::ParseListObstacles(written) != numbers) std::abort();
  return 0;
}
