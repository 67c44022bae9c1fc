#pragma once
// Tiles pictures into one PNG, each scaled to the same width under a caption,
// so a set of screenshots can be judged side by side (and shown in a note).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/font_cache.h"

namespace bench_support {

struct SheetPicture {
  std::string path;
  std::string caption;
};

/// Writes `pictures` to `outPath`, `columns` to a row, each `tileWidth`
/// pixels wide (height kept in proportion to the first picture). Says on
/// stderr what could not be read or written.
inline bool WriteContactSheet(const std::string& outPath, const std::vector<SheetPicture>& pictures,
                              int columns, int tileWidth) {
  if (pictures.empty() || columns < 1 || tileWidth < 1) return false;
  std::vector<SDL_Surface*> loaded;
  auto release = [&] {
    for (SDL_Surface* s : loaded) SDL_FreeSurface(s);
  };
  for (const SheetPicture& p : pictures) {
    SDL_Surface* s = IMG_Load(p.path.c_str());
    if (!s) {
      std::fprintf(stderr, "contact sheet: cannot read %s: %s\n", p.path.c_str(), IMG_GetError());
      release();
      return false;
    }
    loaded.push_back(s);
  }
  const int tileHeight = tileWidth * loaded[0]->h / std::max(loaded[0]->w, 1);
  const int caption = std::max(tileWidth / 9, 16), gap = std::max(tileWidth / 40, 4);
  const int count = static_cast<int>(pictures.size());
  const int rows = (count + columns - 1) / columns;
  const int cols = std::min(columns, count);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, gap + cols * (tileWidth + gap),
                                                      gap + rows * (caption + tileHeight + gap), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!sheet) {
    release();
    return false;
  }
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x10, 0x12, 0x1c));
  engine::FontCache fonts(engine::FontCache::DefaultRegularPath(NIMBORA_ASSET_DIR),
                          engine::FontCache::DefaultBoldPath(NIMBORA_ASSET_DIR));
  TTF_Font* font = fonts.Get(caption * 2 / 3, true);
  for (int i = 0; i < count; ++i) {
    const int x = gap + (i % columns) * (tileWidth + gap);
    const int y = gap + (i / columns) * (caption + tileHeight + gap);
    SDL_Rect to{x, y + caption, tileWidth, tileHeight};
    SDL_SetSurfaceBlendMode(loaded[static_cast<size_t>(i)], SDL_BLENDMODE_NONE);
    SDL_BlitScaled(loaded[static_cast<size_t>(i)], nullptr, sheet, &to);
    if (!font) continue;
    SDL_Surface* text = TTF_RenderUTF8_Blended(
        font, pictures[static_cast<size_t>(i)].caption.c_str(), SDL_Color{0xff, 0xf4, 0xdc, 0xff});
    if (!text) continue;
    SDL_Rect at{x + (tileWidth - text->w) / 2, y + (caption - text->h) / 2, text->w, text->h};
    SDL_BlitSurface(text, nullptr, sheet, &at);
    SDL_FreeSurface(text);
  }
  if (!font)
    std::fprintf(stderr, "contact sheet: no font, captions left out: %s\n", fonts.error().c_str());
  const bool written = IMG_SavePNG(sheet, outPath.c_str()) == 0;
  if (!written)
    std::fprintf(stderr, "contact sheet: cannot write %s: %s\n", outPath.c_str(), IMG_GetError());
  SDL_FreeSurface(sheet);
  release();
  return written;
}

}  // namespace bench_support
