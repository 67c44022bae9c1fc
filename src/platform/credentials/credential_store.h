#pragma once
// Protected storage for the wallet credential: a small file of mode 0600 in a
// folder of mode 0700 beside the save data, never the settings table. Writes
// replace the whole file atomically, so a crash leaves either the old or the
// new values. Values are never logged.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class CredentialStore {
 public:
  static constexpr const char* kDefaultFileName = "wallet-credential.json";

  /// `folder` is created (mode 0700) when first written; its file is read on
  /// first use.
  explicit CredentialStore(std::filesystem::path folder, std::string fileName = kDefaultFileName);

  /// The stored value, or nothing when absent or when the file is unreadable.
  std::optional<std::string> Get(std::string_view name);
  std::string GetString(std::string_view name, std::string_view fallback);

  /// Stores `values` together with the values already there, in one atomic
  /// replacement of the file. Returns false (and logs why, without values)
  /// when the file could not be written; what was stored before stays.
  bool Set(const std::vector<std::pair<std::string, std::string>>& values);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path filePath() const { return folder_ / fileName_; }

 private:
  void LoadOnce();
  bool WriteAtomically(const std::string& content);

  std::filesystem::path folder_;
  std::string fileName_;
  std::map<std::string, std::string, std::less<>> values_;
  bool loaded_ = false;
};

}  // namespace platform
