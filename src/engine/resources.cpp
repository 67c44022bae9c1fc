#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::string Resources::PathOf(const std::string& relative) const {
  return (std::filesystem::path(root_) / relative).string();
}

std::vector<std::string> Resources::ListFolder(const std::string& folder,
                                               const std::string& extension) const {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(std::filesystem::path(root_) / folder, ec);
  if (ec) return out;
  for (const auto& entry : it) {
    if (!entry.is_regular_file(ec)) continue;
    if (!extension.empty() && entry.path().extension() != extension) continue;
    out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Resources::ListFolderEntries(const std::string& folder,
                                                      const std::string& extension) const {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(std::filesystem::path(root_) / folder, ec);
  if (ec) return out;
  for (const auto& entry : it) {
    if (entry.path().extension() == extension) out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> Resources::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace engine
