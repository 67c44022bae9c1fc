#pragma once
// Opens the label font once per face (regular, bold) and sets it to the pixel
// size each use asks for: every open face holds its own copy of the font's
// tables and shaping data (about 200 KiB), and labels come in a dozen sizes.
// A missing or unreadable font is reported once, naming the path, and the
// cache then answers nullptr: labels are skipped, the game keeps running.
#include <string>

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

  /// The font set to `pixelSize` (at least 1), or nullptr when it cannot be
  /// opened. The regular and the bold face are one font each: the answer
  /// holds its size until the next Get of the same face at another size.
  TTF_Font* Get(int pixelSize, bool bold);
  /// Whether the regular face could be opened (tried at first use).
  bool available();
  const std::string& regularPath() const { return regularPath_; }
  /// The error text of the last failure ("" when none).
  const std::string& error() const { return error_; }

 private:
  /// One open face and the size it is set to.
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  TTF_Font* Open(const std::string& path, int pixelSize);
  static TTF_Font* Sized(Face& face, int pixelSize);

  std::string regularPath_;
  std::string boldPath_;
  bool ttfReady_ = false;
  bool regularFailed_ = false;
  bool boldFailed_ = false;
  std::string error_;
  Face regular_;
  Face bold_;  // the bold file, or the regular one drawn bold
};

}  // namespace engine
