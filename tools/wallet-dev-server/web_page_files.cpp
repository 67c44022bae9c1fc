/*
 * Turns a requested name into a file under the page folder, then picks the stored form of it to
 * send. ResolvePageFile vets the name first, and the path it returns is what PickStoredEncoding
 * takes, weighing the Accept-Encoding header against the copies on disk. The hash check and the
 * content type go by the name alone, so they need the page file's own name: a compressed copy ends
 * in .br or .gz.
 */
#include "web_page_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <system_error>

namespace walletdev {

namespace fs = std::filesystem;

namespace {

// symlink_status looks at the link itself, so a link to a regular file fails here, as does a
// missing path.
bool IsRegularFileNotLink(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

/// The codings an Accept-Encoding header takes, by name, with their weight
/// ("*" stands for every coding not named).
std::map<std::string, double> AcceptedCodings(const std::string& header) {
  // "br;q=0.5, gzip" gives br 0.5 and gzip 1, since a coding without a weight counts as 1. A
  // coding named twice keeps its last weight.
  std::map<std::string, double> weights;
  size_t start = 0;
  while (start <= header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string::npos) end = header.size();
    std::string item = header.substr(start, end - start);
    start = end + 1;
    double q = 1;
    size_t semi = item.find(';');
    if (semi != std::string::npos) {
      std::string param = Lower(Trim(item.substr(semi + 1)));
      item = item.substr(0, semi);
      if (param.rfind("q=", 0) == 0) {
        char* after = nullptr;
        q = std::strtod(param.c_str() + 2, &after);
        if (after == param.c_str() + 2) q = 0;  // an unreadable weight takes nothing
      }
    }
    std::string name = Lower(Trim(item));
    if (!name.empty()) weights[name] = q;
  }
  return weights;
}

// A coding's own entry outranks "*": with "br;q=0, *" br is refused but gzip is taken.
bool Takes(const std::map<std::string, double>& weights, const std::string& coding) {
  auto it = weights.find(coding);
  if (it != weights.end()) return it->second > 0;
  auto any = weights.find("*");
  return any != weights.end() && any->second > 0;
}

}  // namespace

std::optional<fs::path> ResolvePageFile(const fs::path& root, const std::string& relative) {
  const std::string name = relative.empty() ? "index.html" : relative;
  if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return {};
  // Step by step from the folder down, each step a plain name that is no
  // link: nothing reached through a link or a dot can leave the folder.
  fs::path path = root;
  size_t start = 0;
  while (true) {
    size_t end = name.find('/', start);
    const std::string step = name.substr(start, end == std::string::npos ? end : end - start);
    // An empty step comes from a leading, doubled or trailing slash, so "icons/" is refused too.
    if (step.empty() || step[0] == '.') return {};  // "", ".", "..", dotfiles
    path /= step;
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(path, ec).type();
    if (end == std::string::npos) {
      if (type != fs::file_type::regular) return {};
      return path;
    }
    if (type != fs::file_type::directory) return {};
    start = end + 1;
  }
}

PageFileCopy PickStoredEncoding(const fs::path& file, const std::string& acceptEncoding) {
  const auto weights = AcceptedCodings(acceptEncoding);
  // The list order decides, not the weights: "gzip, br;q=0.1" still gets the br copy if there is
  // one.
  for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
    fs::path copy = file;
    // Appends to the file name, where /= would add a path step: app.js becomes app.js.br.
    copy += suffix;
    if (Takes(weights, coding) && IsRegularFileNotLink(copy)) return {copy, coding};
  }
  return {file, ""};
}

bool IsContentHashedName(const std::string& name) {
  // The hash is 8 to 64 lowercase hex digits just before the extension; app.1234567.js has seven
  // and fails.
  static const std::regex kHashed(
      R"(^[A-Za-z0-9_-]+(\.[A-Za-z0-9_-]+)*\.[0-9a-f]{8,64}\.[A-Za-z0-9]+$)");
  return std::regex_match(name, kHashed);
}

std::string PageContentType(const fs::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html"},        {".js", "text/javascript"},
      {".wasm", "application/wasm"}, {".data", "application/octet-stream"},
      {".json", "application/json"}, {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},         {".css", "text/css"},
      {".txt", "text/plain"},        {".pdf", "application/pdf"},
  };
  // Only the last extension counts, in any case: a.0123abcd.WASM looks up ".wasm".
  auto it = kTypes.find(Lower(file.extension().string()));
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

}  // namespace walletdev
