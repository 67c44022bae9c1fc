#pragma once
// The level-map values of the game template: the level chosen last, the
// highest open level, where the map's marker was moved, and stars per level.
// Every call reads or writes the store; nothing is cached.

class LevelController {
 public:
  /// "current_level", default 1.
  static int GetCurrentLevel();
  static void SetCurrentLevel(int level);
  /// "unlocked_level", default 1.
  static int GetUnlockLevel();
  static void SetUnlockLevel(int level);
  /// "moved_level", default 1.
  static int GetMovedLevel();
  static void SetMovedLevel(int value);
  /// Stars earned on `level` ("num_star_level_<level>"), `defaultStar` when none.
  static int GetNumStar(int level, int defaultStar);
  /// Keeps the larger of `value` and what is stored: stars never decrease.
  static void SetNumStar(int level, int value);
};
