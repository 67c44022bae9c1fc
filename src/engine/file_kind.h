#pragma once
// What stands at a path that should be a plain file, in words a player or a
// packager can act on: a folder, a pipe or a device given where a file was
// meant would otherwise read as "missing", or be read forever.
#include <string>

namespace engine {

/// Empty when `path` names a regular file (following symlinks); otherwise
/// what is there instead: "no such file", "is a folder, not a file", "is a
/// pipe, not a file", "is a device, not a file", "is a broken link or a
/// link loop", "cannot be looked at: <reason>".
std::string RegularFileProblem(const std::string& path);

}  // namespace engine
