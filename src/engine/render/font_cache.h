#pragma once
// Opens the label font at the pixel sizes the labels need and keeps each size
// open. A missing or unreadable font is reported once, naming the path, and
// the cache then answers nullptr: labels are skipped, the game keeps running.
#include <map>
#include <string>
#include <utility>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
 public:
  /// `regularPath` must name a TrueType file; `boldPath` may be empty or
  /// missing, in which case bold is synthesised from the regular face.
  FontCache(std::string regularPath, std::string boldPath);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  /// The first font that exists of: `assetRoot`/fonts/DejaVuSans.ttf, then
  /// the system's DejaVu Sans. Returns the asset path when neither exists, so
  /// the error names where the font was expected.
  static std::string DefaultRegularPath(const std::string& assetRoot);
  static std::string DefaultBoldPath(const std::string& assetRoot);

  /// The font at `pixelSize` (at least 1), or nullptr when it cannot be opened.
  TTF_Font* Get(int pixelSize, bool bold);
  /// Whether the regular face could be opened (tried at first use).
  bool available();
  const std::string& regularPath() const { return regularPath_; }
  /// The error text of the last failure ("" when none).
  const std::string& error() const { return error_; }

 private:
  TTF_Font* Open(const std::string& path, int pixelSize);

  std::string regularPath_;
  std::string boldPath_;
  bool ttfReady_ = false;
  bool regularFailed_ = false;
  bool boldFailed_ = false;
  std::string error_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace engine
