/*
 * Hands out fonts by pixel size and weight from a small pool of open faces. Get looks for a face
 * already at the wanted size, opens another while that weight has room, and otherwise re-sizes the
 * one idle longest. A failure to open a face is remembered in a flag, so it is not tried again for
 * every label. Returned fonts stay owned by the cache and are closed with it.
 */
#include "engine/render/font_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/log.h"

namespace engine {

namespace {
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

std::string FirstExisting(const std::string& assetRoot, const char* file) {
  std::string inAssets = assetRoot + "/fonts/" + file;
  // With an error_code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(inAssets, ec)) return inAssets;
  std::string system = std::string(kSystemFontDir) + file;
  if (std::filesystem::is_regular_file(system, ec)) return system;
  return inAssets;
}
}  // namespace

FontCache::FontCache(std::string regularPath, std::string boldPath)
    : regularPath_(std::move(regularPath)), boldPath_(std::move(boldPath)) {
  if (TTF_Init() == 0) {
    ttfReady_ = true;
  } else {
    error_ = std::string("Font engine failed to start: ") + TTF_GetError();
    Log::Error("{}", error_);
  }
}

FontCache::~FontCache() {
  // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (Face& face : faces_) TTF_CloseFont(face.font);
  if (ttfReady_) TTF_Quit();
}

std::string FontCache::DefaultRegularPath(const std::string& assetRoot) {
  return FirstExisting(assetRoot, "DejaVuSans.ttf");
}

std::string FontCache::DefaultBoldPath(const std::string& assetRoot) {
  return FirstExisting(assetRoot, "DejaVuSans-Bold.ttf");
}

TTF_Font* FontCache::Open(const std::string& path, int pixelSize) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error_ = "Font file not found: " + path;
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) error_ = "Cannot open font " + path + ": " + TTF_GetError();
  return font;
}

TTF_Font* FontCache::OpenFace(bool bold, int pixelSize) {
  if (bold && !boldFailed_ && !boldPath_.empty()) {
    std::error_code ec;
    TTF_Font* font = nullptr;
    // Checking here first keeps a missing bold file out of error_, which Open would set.
    if (std::filesystem::is_regular_file(boldPath_, ec)) font = Open(boldPath_, pixelSize);
    if (font) return font;
    boldFailed_ = true;  // fall back to a synthesised bold, quietly
  }
  TTF_Font* font = Open(regularPath_, pixelSize);
  if (!font) {
    // From now on Get returns nullptr before reaching this method, so the message is logged once.
    regularFailed_ = true;
    Log::Error("{}; text will not be drawn", error_);
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
  if (!ttfReady_ || regularFailed_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1000);
  // Text needs the regular face, bold or not: it is opened first, at
  // whichever size is asked for first.
  if (faces_.empty() && bold && !Get(pixelSize, false)) return nullptr;
  ++uses_;
  Face* leastRecent = nullptr;
  int ofWeight = 0;
  for (Face& face : faces_) {
    if (face.bold != bold) continue;
    if (face.size == pixelSize) {
      face.lastUse = uses_;
      return face.font;
    }
    ++ofWeight;
    if (!leastRecent || face.lastUse < leastRecent->lastUse) leastRecent = &face;
  }
  // With regular faces at 12, 14, 16 and 18, asked for in that order, a request for 20 re-sizes
  // the face of 12, and a pointer handed out earlier for 12 then draws at 20.
  if (ofWeight < kFacesPerWeight) {
    TTF_Font* font = OpenFace(bold, pixelSize);
    if (font) faces_.push_back({font, bold, pixelSize, uses_});
    return font;
  }
  // The same call opening a font makes: metrics and glyphs as if the face
  // had been opened at this size.
  if (TTF_SetFontSize(leastRecent->font, pixelSize) != 0) {
    // Requests are clamped to 1 or more, so 0 matches none of them; lastUse is left alone, so this
    // face is the first to be re-sized next time.
    leastRecent->size = 0;  // set to no size we know of
    return nullptr;
  }
  *leastRecent = {leastRecent->font, bold, pixelSize, uses_};
  return leastRecent->font;
}

bool FontCache::available() {
  return Get(16, false) != nullptr;
}

}  // namespace engine
