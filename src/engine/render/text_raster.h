#pragma once
// Lays rich-text runs out in lines (wrapping at spaces to a width, and within
// a box when asked) and paints them into one RGBA surface. Sizes here are pixels: the label
// converts its canvas units with the viewport scale first, so text is sharp at any window.
#include <vector>

#include "engine/color.h"
#include "engine/render/rich_text.h"

struct SDL_Surface;

namespace engine {

class FontCache;

enum class HorizontalAlign { kLeft, kCenter, kRight };

struct TextRasterRequest {
  std::vector<TextRun> runs;
  /// Pixels per canvas unit (run and base sizes are canvas units).
  float pixelScale = 1;
  float fontSize = 36;
  /// Colour of runs that do not name one; alpha is ignored (applied at draw).
  Color color = Color::White();
  /// Wrap at this many pixels; 0 or less never wraps.
  float wrapWidth = 0;
  HorizontalAlign align = HorizontalAlign::kLeft;
  float lineSpacing = 1;
  /// Keep the text inside `boxWidth` × `boxHeight` pixels (0: no limit that
  /// way): a word wider than a line is broken between characters when
  /// wrapping, and the text that does not fit is cut, its last line ending
  /// in "…". Without it, lines run past the width and below the height.
  bool keepInside = false;
  float boxWidth = 0;
  float boxHeight = 0;
  /// Kept inside, text that does not fit whole is first made smaller, in
  /// steps of a tenth, down to this fraction of its size; only then is it cut.
  float minFitScale = 1;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

/// The size the text takes, in pixels. Zero when the font is unavailable.
TextExtent MeasureText(FontCache& fonts, const TextRasterRequest& request);
/// The painted text (caller frees it with SDL_FreeSurface), or nullptr when
/// there is nothing to paint or the font is unavailable. `cut`, when given,
/// says whether text kept inside its box had to be cut to fit.
SDL_Surface* RasterizeText(FontCache& fonts, const TextRasterRequest& request, bool* cut = nullptr);

}  // namespace engine
