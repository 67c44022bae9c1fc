#pragma once
// Keeps a few faces of the label font open per weight (regular, bold), each
// set to one pixel size. A face keeps the glyphs it has drawn at its size, so
// the sizes painted often (a score, a counter beside it) are kept on faces of
// their own and their glyphs are drawn again from there; a size asked for
// when every face is taken re-sizes the face used least recently, which
// throws that face's glyphs away. Every open face holds its own copy of the
// font's tables and shaping data (about 200 KiB), so their number is capped.
// A missing or unreadable font is reported once, naming the path, and the
// cache then answers nullptr: labels are skipped, the game keeps running.
#include <cstdint>
#include <string>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
 public:
  /// How many faces of one weight are open at once, at most.
  static constexpr int kFacesPerWeight = 4;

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
  /// opened. The answer holds its size until kFacesPerWeight other sizes of
  /// the same weight have been asked for.
  TTF_Font* Get(int pixelSize, bool bold);
  /// Whether the regular face could be opened (tried at first use).
  bool available();
  const std::string& regularPath() const { return regularPath_; }
  /// The error text of the last failure ("" when none).
  const std::string& error() const { return error_; }
  /// How many faces are open now (both weights).
  int openFaces() const { return static_cast<int>(faces_.size()); }

 private:
  /// One open face, the size it is set to and when it was last asked for.
  struct Face {
    TTF_Font* font = nullptr;
    bool bold = false;
    int size = 0;
    uint64_t lastUse = 0;
  };
  TTF_Font* OpenFace(bool bold, int pixelSize);
  TTF_Font* Open(const std::string& path, int pixelSize);

  std::string regularPath_;
  std::string boldPath_;
  bool ttfReady_ = false;
  bool regularFailed_ = false;
  bool boldFailed_ = false;  // bold is then the regular face drawn bold
  std::string error_;
  std::vector<Face> faces_;
  uint64_t uses_ = 0;
};

}  // namespace engine
