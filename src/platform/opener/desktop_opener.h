#pragma once
// Opening pages and documents with the desktop's own programs. The system's
// "open" (xdg-open) reports success as soon as it has started, whether or not
// anything can show the file: on a desktop with no PDF viewer a document
// would silently never appear. So before handing a file over, the desktop's
// list of programs by file type is asked whether any takes it.
#include <string>

namespace platform {

/// Whether the desktop names a program for files of `mimeType` (such as
/// "application/pdf"), in its mimeapps.list files or the mimeinfo.cache of
/// its installed programs (the XDG folders, their defaults where unset).
bool DesktopHasOpenerFor(const std::string& mimeType);

/// Whether the desktop's "open" command (xdg-open) is installed.
bool DesktopOpenCommandExists();

}  // namespace platform
