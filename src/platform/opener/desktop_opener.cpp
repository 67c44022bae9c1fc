/*
 * Answers whether the desktop can open a file type by scanning its association files, and whether
 * xdg-open can be run by walking PATH. Both lookups take colon-separated lists from the
 * environment, with defaults, and stop at the first match. Nothing is cached, so each call reads
 * the environment and the disk again.
 */
#include "platform/opener/desktop_opener.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ':')) {
    // Empty items are dropped: "/a::/b" gives "/a" and "/b", so no path is built from an empty
    // folder.
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  // A variable set to an empty string counts as unset.
  return v && *v ? v : fallback;
}

// Every file that may tie a file type to a program, most personal first.
std::vector<std::string> MimeListFiles() {
  const std::string home = EnvOr("HOME", "");
  std::vector<std::string> configDirs = {EnvOr("XDG_CONFIG_HOME", home + "/.config")};
  for (const std::string& d : Split(EnvOr("XDG_CONFIG_DIRS", "/etc/xdg"))) configDirs.push_back(d);
  std::vector<std::string> dataDirs = {EnvOr("XDG_DATA_HOME", home + "/.local/share")};
  for (const std::string& d : Split(EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))) {
    dataDirs.push_back(d);
  }
  std::vector<std::string> files;
  for (const std::string& d : configDirs) files.push_back(d + "/mimeapps.list");
  for (const std::string& d : dataDirs) {
    files.push_back(d + "/applications/mimeapps.list");
    files.push_back(d + "/applications/mimeinfo.cache");
  }
  return files;
}

// Whether a line "type=program.desktop;..." names a program for the type
// (in any section but the removed associations).
bool FileNamesProgramFor(const std::string& path, const std::string& mimeType) {
  // A file that cannot be opened yields no lines, so the answer is false.
  std::ifstream in(path);
  std::string line;
  bool removed = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[') {
      // Each section header sets this afresh, so lines after the removed section count again.
      removed = line.rfind("[Removed Associations]", 0) == 0;
      continue;
    }
    // The "=" in the prefix keeps "text/x" from matching a line for "text/xml".
    if (removed || line.rfind(mimeType + "=", 0) != 0) continue;
    const std::string programs = line.substr(mimeType.size() + 1);
    if (programs.find(".desktop") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool DesktopHasOpenerFor(const std::string& mimeType) {
  for (const std::string& file : MimeListFiles()) {
    if (FileNamesProgramFor(file, mimeType)) return true;
  }
  return false;
}

bool DesktopOpenCommandExists() {
  for (const std::string& dir : Split(EnvOr("PATH", "/usr/bin:/bin"))) {
    const std::string candidate = dir + "/xdg-open";
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace platform
