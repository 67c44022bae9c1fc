/*
 * Joins paths onto the asset root, lists one folder level and reads whole files. Both listings
 * share one helper and differ only in the filter they pass. A folder that cannot be opened gives
 * an empty list, an unreadable file nullopt.
 */
#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::string Resources::PathOf(const std::string& relative) const {
  return (std::filesystem::path(root_) / relative).string();
}

namespace {

// The entries directly in `folder` that `keep` accepts, as full paths sorted
// by name; empty when the folder does not exist.
template <typename Keep>
std::vector<std::string> ListEntries(const std::filesystem::path& folder, Keep keep) {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return out;
  for (const auto& entry : it) {
    if (keep(entry)) out.push_back(entry.path().string());
  }
  // Directory iteration has no set order; the sort gives callers a stable one.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> Resources::ListFolder(const std::string& folder,
                                               const std::string& extension) const {
  return ListEntries(std::filesystem::path(root_) / folder,
                     [&](const std::filesystem::directory_entry& entry) {
                       // The extension is compared with its dot, as in ".json". Given an error
                       // code, an entry whose type cannot be read is left out instead of throwing.
                       std::error_code ec;
                       return entry.is_regular_file(ec) &&
                              (extension.empty() || entry.path().extension() == extension);
                     });
}

std::vector<std::string> Resources::ListFolderEntries(const std::string& folder,
                                                      const std::string& extension) const {
  return ListEntries(std::filesystem::path(root_) / folder,
                     [&](const std::filesystem::directory_entry& entry) {
                       return entry.path().extension() == extension;
                     });
}

std::optional<std::string> Resources::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file still yields an empty string: inserting nothing sets the fail bit on ss, and
  // only in is tested.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace engine
