#pragma once
// The settings wrapper almost every stored value of the game passes through.
// Static, bound once at start-up to the settings store that main owns. Keys
// and values reach the store unchanged and read back exactly as written.
//
// There is no encrypted-value mode: a mode that stored values in the clear but
// answered reads with the key instead of the value would lose every setting,
// and the stored values (progress, choices) are not secrets worth a cipher.
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/settings_store.h"

class CPrefs {
 public:
  /// Binds the wrapper to `store` (not owned; nullptr unbinds). Until bound,
  /// every call logs an error once and reads answer their defaults.
  static void Bind(platform::SettingsStore* store);
  static platform::SettingsStore* store() { return store_; }

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  /// `defaultValue` when the key is absent, otherwise whether the stored integer is 1.
  static bool GetBool(std::string_view key, bool defaultValue);
  /// Stores 1 for true, 0 for false.
  static void SetBool(std::string_view key, bool value);
  static std::string GetString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Makes every change in one transaction: after a crash all of them are
  /// stored or none. Returns whether they are committed.
  static bool Apply(const std::vector<platform::SettingsStore::Change>& changes);
  /// Asks the store to write everything to disk now.
  static void Save();

 private:
  static platform::SettingsStore* Store();
  static platform::SettingsStore* store_;
  static bool unboundReported_;
};
