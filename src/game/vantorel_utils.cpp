#include "game/vantorel_utils.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <algorithm>

#include "engine/log.h"
#include "framework/prefs/cprefs.h"
#include "track/const.h"

namespace Vantorel {
namespace {

constexpr const char* kGameModeKey = "game_mode";
constexpr const char* kChallengeLevelKey = "challenge_level";
constexpr const char* kBestScoreKey = Utils::BEST_SCORE_KEY;

bool IsWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Splits at every whitespace character; adjacent separators give empty pieces.
std::vector<std::string_view> SplitAtWhitespace(std::string_view s) {
  std::vector<std::string_view> pieces;
  size_t begin = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsWhitespace(s[i])) {
      pieces.push_back(s.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  pieces.push_back(s.substr(begin));
  return pieces;
}

// An optional sign and at least one digit, nothing else, within int range.
std::optional<int> ParseDecimalInt(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int>::min())
                                 : std::numeric_limits<int>::max();
  int64_t magnitude = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

int Utils::GetGameMode() {
  return CPrefs::GetInt(kGameModeKey, CLASSIC_MODE);
}

void Utils::SetGameMode(int value) {
  CPrefs::SetInt(kGameModeKey, value);
}

int Utils::GetChallengeLevel() {
  const int stored = CPrefs::GetInt(kChallengeLevelKey, 1);
  // A level outside the table (a damaged or hand-edited save) would load no
  // groups and give a run that never ends: play the nearest level instead.
  const int last = static_cast<int>(Const::Levels.size());
  const int level = std::clamp(stored, 1, last);
  // Read every frame: said once for each stored value found outside.
  static std::optional<int> reported;
  if (level != stored && reported != stored) {
    engine::Log::Error("Stored challenge level {} is outside 1..{}; playing level {}", stored, last,
                       level);
  }
  reported = level != stored ? std::optional<int>(stored) : std::nullopt;
  return level;
}

void Utils::SetChallengeLevel(int value) {
  CPrefs::SetInt(kChallengeLevelKey, value);
}

int Utils::GetBestScore() {
  return CPrefs::GetInt(kBestScoreKey, 0);
}

void Utils::SetBestScore(int value) {
  CPrefs::SetInt(kBestScoreKey, value);
}

int Utils::GetGroupObIndex(const std::string& name) {
  std::vector<std::string_view> pieces = SplitAtWhitespace(name);
  if (pieces.size() != 2) return 0;
  return ParseDecimalInt(pieces[1]).value_or(0);
}

}  // namespace Vantorel
