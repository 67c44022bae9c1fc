#pragma once
// The game flow's stored values: game mode, challenge level reached and best
// Classic score. Nothing is cached: every call reads or writes the store, so a
// value written anywhere is seen at once everywhere.
#include <string>

namespace Vantorel {

class Utils {
 public:
  static constexpr int CLASSIC_MODE = 0;
  static constexpr int CHALLENGE_MODE = 1;

  /// "game_mode", Classic when never set.
  static int GetGameMode();
  static void SetGameMode(int value);
  /// "challenge_level", counted from 1; 51 once the last level is done.
  static int GetChallengeLevel();
  static void SetChallengeLevel(int value);
  /// The key of the best Classic score, for displays that watch it.
  static constexpr const char* BEST_SCORE_KEY = "best_scored";
  /// "best_scored"; the caller decides whether a score beats it.
  static int GetBestScore();
  static void SetBestScore(int value);

  /// The number in an obstacle-group template's name such as "Group 7": the
  /// name split at every whitespace character (empty pieces kept) must give
  /// exactly two pieces, the second a decimal integer with an optional sign
  /// in the 32-bit range. Anything else is 0.
  static int GetGroupObIndex(const std::string& name);
};

}  // namespace Vantorel
