/*
 * Keeps level progress in CPrefs, with one key for each single value and a separate star key per
 * level. The plain setters overwrite what is stored, while SetNumStar reads the old value first.
 */
#include "game/level_controller.h"

#include <algorithm>
#include <string>

#include "framework/prefs/cprefs.h"
#include "game/pref_keys.h"

namespace {

constexpr const char* kUnlockedLevelKey = "unlocked_level";
constexpr const char* kMovedLevelKey = "moved_level";

std::string NumStarKey(int level) {
  return "num_star_level_" + std::to_string(level);
}

}  // namespace

int LevelController::GetCurrentLevel() {
  return CPrefs::GetInt(PrefKeys::CURRENT_LEVEL, 1);
}

void LevelController::SetCurrentLevel(int level) {
  CPrefs::SetInt(PrefKeys::CURRENT_LEVEL, level);
}

int LevelController::GetUnlockLevel() {
  return CPrefs::GetInt(kUnlockedLevelKey, 1);
}

void LevelController::SetUnlockLevel(int level) {
  CPrefs::SetInt(kUnlockedLevelKey, level);
}

int LevelController::GetMovedLevel() {
  return CPrefs::GetInt(kMovedLevelKey, 1);
}

void LevelController::SetMovedLevel(int value) {
  CPrefs::SetInt(kMovedLevelKey, value);
}

int LevelController::GetNumStar(int level, int defaultStar) {
  return CPrefs::GetInt(NumStarKey(level), defaultStar);
}

void LevelController::SetNumStar(int level, int value) {
  // With 2 stars stored, a value of 1 writes 2 again and a value of 3 writes 3. A level with
  // nothing stored counts as 0.
  CPrefs::SetInt(NumStarKey(level), std::max(value, GetNumStar(level, 0)));
}
