/*
 * Keeps named strings in one JSON object file, mirrored by a map in memory. The first Get or Set
 * reads the file, and later reads come from the map alone. Set merges into a copy of the map,
 * writes that whole to a temporary file, renames it over the real one and only then adopts the
 * copy, so a failed write changes neither the map nor the old file.
 */
#include "platform/credentials/credential_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "platform/storage/save_folder.h"

namespace platform {
namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

bool WriteAll(int fd, const std::string& content) {
  size_t written = 0;
  while (written < content.size()) {
    // write may take only part of the content: if 60 of 100 bytes went out, the next turn starts
    // at byte 60 with 40 left.
    ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      // A signal came before anything was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Makes `folder` (and its parents) exist, the folder itself private to us.
bool EnsurePrivateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error code is not looked at: if a parent is still missing, the mkdir below fails and is
  // logged.
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    engine::Log::Error("credential folder {} could not be created: {}", folder.string(),
                       ErrnoText());
    return false;
  }
  struct stat st {};
  // EEXIST also comes back for a plain file of that name, so the type is checked here.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    engine::Log::Error("credential folder {} is not a folder", folder.string());
    return false;
  }
  // mkdir sets the mode only on a folder it creates; one that was already there is tightened here.
  if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
    engine::Log::Error("credential folder {} could not be made private: {}", folder.string(),
                       ErrnoText());
    return false;
  }
  return true;
}

}  // namespace

CredentialStore::CredentialStore(std::filesystem::path folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

void CredentialStore::LoadOnce() {
  if (loaded_) return;
  // Set before the read, so a missing or unreadable file is not tried again by this object.
  loaded_ = true;
  std::ifstream in(filePath(), std::ios::binary);
  if (!in) return;  // nothing stored yet
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    engine::Log::Error("credential file {} is unreadable; treated as empty", filePath().string());
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.value().is_string()) values_[it.key()] = it.value().get<std::string>();
  }
}

std::optional<std::string> CredentialStore::Get(std::string_view name) {
  LoadOnce();
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string CredentialStore::GetString(std::string_view name, std::string_view fallback) {
  auto v = Get(name);
  return v ? *v : std::string(fallback);
}

bool CredentialStore::Set(const std::vector<std::pair<std::string, std::string>>& values) {
  LoadOnce();
  auto next = values_;
  for (const auto& [name, value] : values) next[name] = value;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [name, value] : next) doc[name] = value;
  std::string content;
  // dump throws on a string that is not valid UTF-8. Nothing has been written or adopted by then.
  try {
    content = doc.dump();
  } catch (const nlohmann::json::exception&) {
    engine::Log::Error("credential values are not valid text; nothing stored");
    return false;
  }
  if (!WriteAtomically(content)) return false;
  values_ = std::move(next);
  return true;
}

bool CredentialStore::WriteAtomically(const std::string& content) {
  if (!EnsurePrivateFolder(folder_)) return false;
  const std::filesystem::path target = filePath();
  // It lies in the same folder because a rename is atomic only within one file system. The default
  // name gives ".wallet-credential.json.new".
  const std::filesystem::path temp = folder_ / ("." + fileName_ + ".new");

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Left over from a write that never finished; it was never the real file.
    ::unlink(temp.c_str());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    engine::Log::Error("credential file {} could not be created: {}", temp.string(), ErrnoText());
    return false;
  }
  // The order matters: the mode is set before any content goes in, and the content is on disk
  // before the rename can make it the real file.
  bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
  // Taken now because close and unlink may overwrite errno.
  std::string why = ok ? "" : ErrnoText();
  // close stands first so that it runs even when an earlier step failed.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    why = ErrnoText();
  }
  if (!ok) {
    engine::Log::Error("credential file {} could not be written: {}", target.string(), why);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is only durable once the folder itself is on disk.
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  PersistSaveFolder();
  return true;
}

}  // namespace platform
