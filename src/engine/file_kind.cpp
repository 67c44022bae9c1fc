/*
 * Looks at the path twice, first at the entry itself and then at what it leads to, so a missing
 * name and a link leading nowhere get different answers.
 */
#include "engine/file_kind.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string RegularFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return "no file named (the path is empty)";
  std::error_code ec;
  fs::file_status link = fs::symlink_status(path, ec);
  if (ec || link.type() == fs::file_type::not_found) {
    // A missing file may come with or without an error code, and both forms count here; other
    // errors keep the system's message.
    if (!ec || ec == std::errc::no_such_file_or_directory) return "no such file";
    return "cannot be looked at: " + ec.message();
  }
  fs::file_status target = fs::status(path, ec);
  if (ec || target.type() == fs::file_type::not_found) {
    // The first look found the entry, so for a link the failure lies in following it.
    if (link.type() == fs::file_type::symlink) return "is a broken link or a link loop";
    return "cannot be looked at: " + ec.message();
  }
  switch (target.type()) {
    case fs::file_type::regular:
      return {};
    case fs::file_type::directory:
      return "is a folder, not a file";
    case fs::file_type::fifo:
      return "is a pipe, not a file";
    case fs::file_type::character:
    case fs::file_type::block:
      return "is a device, not a file";
    case fs::file_type::socket:
      return "is a socket, not a file";
    default:
      return "is not a plain file";
  }
}

}  // namespace engine
