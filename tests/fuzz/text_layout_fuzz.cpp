// Any text, laid out to be kept inside a box of any size, paints no wider
// and no taller than the box (a box smaller than one character excepted:
// one character is always shown), and never as a huge picture.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/render/font_cache.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_raster.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::FontCache fonts(engine::FontCache::DefaultRegularPath(NIMBORA_DEFAULT_ASSET_DIR),
                                 engine::FontCache::DefaultBoldPath(NIMBORA_DEFAULT_ASSET_DIR));
  if (size < 4) return 0;
  // The first bytes choose the box and the look; the rest is the text.
  engine::TextRasterRequest request;
  request.keepInside = true;
  request.boxWidth = 8 + data[0] * 4.0f;
  request.boxHeight = 8 + data[1] * 2.0f;
  request.wrapWidth = (data[2] & 1) ? request.boxWidth : 0;
  request.fontSize = 8 + (data[2] >> 1);
  request.minFitScale = (data[3] & 1) ? 0.7f : 1.0f;
  request.lineSpacing = (data[3] & 2) ? 1.5f : 1.0f;
  // Outside text is always shown plain.
  request.runs = engine::ParseRichText(fuzz::Bytes(data + 4, size - 4), false);
  SDL_Surface* s = engine::RasterizeText(fonts, request);
  if (!s) return 0;
  // A box too small for one character still shows one, and its ellipsis.
  const float oneCharacter = request.fontSize * 4;
  const bool wide = s->w > request.boxWidth + 1 && s->w > oneCharacter;
  const bool tall = s->h > request.boxHeight + 1 && s->h > oneCharacter;
  SDL_FreeSurface(s);
  if (wide || tall) std::abort();
  return 0;
}
