#pragma once
// Which file of the page folder a /play/ request names, and in which stored
// encoding it goes out. Only regular files inside the folder are ever
// chosen: no dotfiles, no symbolic links, no "." or ".." steps, no NUL or
// backslash anywhere in the name.
#include <filesystem>
#include <optional>
#include <string>

namespace walletdev {

/// The file `relative` (the part of the path after /play/, already
/// URL-decoded) names under `root`, or nothing when the name is refused or no
/// such regular file exists. An empty name is the page itself, index.html.
std::optional<std::filesystem::path> ResolvePageFile(const std::filesystem::path& root,
                                                     const std::string& relative);

/// A stored copy of a page file and how it is encoded.
struct PageFileCopy {
  std::filesystem::path path;
  std::string encoding;  ///< "br", "gzip", or empty for the file as it is
};

/// The copy to send for an Accept-Encoding header: the brotli copy (file.br)
/// when the client takes br, else the gzip copy (file.gz) when it takes gzip,
/// else the file itself. A copy is used only where it is a regular file.
PageFileCopy PickStoredEncoding(const std::filesystem::path& file,
                                const std::string& acceptEncoding);

/// Whether a file name carries its content's hash (nimbora.0123abcd.wasm):
/// such a file never changes under its name and may be cached for good.
bool IsContentHashedName(const std::string& name);

/// The Content-Type a browser needs for the file's extension.
std::string PageContentType(const std::filesystem::path& file);

}  // namespace walletdev
