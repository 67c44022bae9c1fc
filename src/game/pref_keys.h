#pragma once
// Names of stored keys shared across the game template.
#include <string_view>

struct PrefKeys {
  /// The ruby balance, shown to players as stars.
  static constexpr std::string_view CURRENCY = "coins";
  /// Reserved by the template for a save-format version; nothing reads or
  /// writes it yet, and keeping the name stops it being reused by accident.
  static constexpr std::string_view SAVE_VERSION_CODE = "save_version_code";
  /// The level chosen last on the level map (the same key LevelController uses).
  static constexpr std::string_view CURRENT_LEVEL = "current_level";
};
