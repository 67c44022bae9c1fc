#include "engine/render/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/font_cache.h"

namespace engine {

namespace {

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

struct Piece {
  /// The piece painted (when painting, and not a space).
  std::unique_ptr<SDL_Surface, FreeSurface> painted;
  int width = 0;
  int ascent = 0;
  int height = 0;
  bool space = false;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
  int ascent = 0;
  int height = 0;
};

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

/// An ARGB8888 pixel as the 32-bit word that holds R, G, B, A in that order
/// of bytes (SDL_PIXELFORMAT_RGBA32).
constexpr Uint32 ArgbToRgba32(Uint32 argb) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
#else
  return (argb << 8) | (argb >> 24);
#endif
}

/// Copies `piece` (as SDL_ttf paints it, ARGB8888) into `out` (RGBA32) with
/// its top left at `x`, `y`, cut to `out`: what an unblended SDL blit does,
/// without its general converter's cost per pixel.
void CopyPiece(SDL_Surface& piece, int x, int y, SDL_Surface& out) {
  SDL_Rect dst{x, y, piece.w, piece.h};
  if (piece.format->format != SDL_PIXELFORMAT_ARGB8888 ||
      out.format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_SetSurfaceBlendMode(&piece, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(&piece, nullptr, &out, &dst);
    return;
  }
  const SDL_Rect bounds{0, 0, out.w, out.h};
  SDL_Rect cut;
  if (!SDL_IntersectRect(&dst, &bounds, &cut)) return;
  for (int row = 0; row < cut.h; ++row) {
    // Both surfaces hold whole 32-bit pixels at 4-byte aligned rows.
    const auto* from =
        reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(piece.pixels) +
                                        static_cast<ptrdiff_t>(cut.y - y + row) * piece.pitch) +
        (cut.x - x);
    auto* to = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(out.pixels) +
                                         static_cast<ptrdiff_t>(cut.y + row) * out.pitch) +
               cut.x;
    for (int col = 0; col < cut.w; ++col) to[col] = ArgbToRgba32(from[col]);
  }
}

class Layout {
 public:
  /// `paint`: each piece is painted as it is laid out, its width taken from
  /// the painted surface (the same measure SDL_ttf takes to size it), so
  /// the text is shaped once, not measured and then shaped again.
  Layout(FontCache& fonts, const TextRasterRequest& r, bool paint)
      : fonts_(fonts), r_(r), paint_(paint) {}

  bool Build() {
    lines_.emplace_back();
    for (const TextRun& run : r_.runs) {
      const int pixelSize = PixelSize(run.size.value_or(r_.fontSize));
      TTF_Font* font = fonts_.Get(pixelSize, run.bold);
      if (!font) return false;
      Color c = run.color.value_or(r_.color);
      SDL_Color color{Channel(c.r), Channel(c.g), Channel(c.b), 255};
      size_t i = 0;
      const std::string& t = run.text;
      while (i < t.size()) {
        if (t[i] == '\n') {
          NewLine();
          ++i;
          continue;
        }
        bool space = t[i] == ' ' || t[i] == '\t';
        size_t j = i;
        while (j < t.size() && t[j] != '\n' && ((t[j] == ' ' || t[j] == '\t') == space)) ++j;
        Add(t.substr(i, j - i), font, color, space);
        i = j;
      }
    }
    Finish(lines_.back());
    // A line with nothing on it is as tall as the label's own font. That face
    // is asked for only then: a bold label's regular face need not be set to
    // its size.
    bool blankLine = false;
    for (const Line& l : lines_) blankLine = blankLine || l.pieces.empty();
    if (blankLine) {
      TTF_Font* base = fonts_.Get(PixelSize(r_.fontSize), false);
      if (!base) return false;
      for (Line& l : lines_) {
        if (!l.pieces.empty()) continue;
        l.ascent = TTF_FontAscent(base);
        l.height = TTF_FontLineSkip(base);
      }
    }
    return true;
  }

  const std::vector<Line>& lines() const { return lines_; }
  TextExtent Extent() const {
    TextExtent e;
    for (size_t i = 0; i < lines_.size(); ++i) {
      e.width = std::max(e.width, lines_[i].width);
      e.height += LineAdvance(i);
    }
    return e;
  }
  int LineAdvance(size_t i) const {
    const Line& l = lines_[i];
    if (i + 1 == lines_.size()) return l.height;
    return static_cast<int>(std::lround(l.height * r_.lineSpacing));
  }

 private:
  int PixelSize(float canvasSize) const {
    return std::max(1, static_cast<int>(std::lround(canvasSize * r_.pixelScale)));
  }

  void NewLine() {
    Finish(lines_.back());
    lines_.emplace_back();
  }

  void Add(const std::string& text, TTF_Font* font, SDL_Color color, bool space) {
    Piece p;
    int w = 0, h = 0;
    if (paint_ && !space) p.painted.reset(TTF_RenderUTF8_Blended(font, text.c_str(), color));
    if (p.painted) {
      w = p.painted->w;
    } else {
      TTF_SizeUTF8(font, text.c_str(), &w, &h);
    }
    p.width = w;
    p.ascent = TTF_FontAscent(font);
    p.height = TTF_FontLineSkip(font);
    p.space = space;
    Line* line = &lines_.back();
    if (!space && r_.wrapWidth > 0 && HasWord(*line) &&
        RunningWidth(*line) + w > r_.wrapWidth + 0.5f) {
      NewLine();
      line = &lines_.back();
    }
    // The spaces before a wrapped word stay at the end of the line above,
    // where Finish trims them.
    line->pieces.push_back(std::move(p));
  }

  static bool HasWord(const Line& l) {
    return std::any_of(l.pieces.begin(), l.pieces.end(), [](const Piece& p) { return !p.space; });
  }
  static int RunningWidth(const Line& l) {
    int w = 0;
    for (const Piece& p : l.pieces) w += p.width;
    return w;
  }

  void Finish(Line& l) {
    // Trailing spaces take no room when aligning.
    while (!l.pieces.empty() && l.pieces.back().space) l.pieces.pop_back();
    l.width = RunningWidth(l);
    int descent = 0;
    for (const Piece& p : l.pieces) {
      l.ascent = std::max(l.ascent, p.ascent);
      descent = std::max(descent, p.height - p.ascent);
    }
    l.height = l.ascent + descent;
  }

  FontCache& fonts_;
  const TextRasterRequest& r_;
  const bool paint_;
  std::vector<Line> lines_;
};

}  // namespace

TextExtent MeasureText(FontCache& fonts, const TextRasterRequest& request) {
  Layout layout(fonts, request, false);
  if (!layout.Build()) return {};
  return layout.Extent();
}

SDL_Surface* RasterizeText(FontCache& fonts, const TextRasterRequest& request) {
  Layout layout(fonts, request, true);
  if (!layout.Build()) return nullptr;
  TextExtent extent = layout.Extent();
  if (extent.width <= 0 || extent.height <= 0) return nullptr;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, extent.width, extent.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  // A new surface comes cleared: what no piece covers stays transparent.
  int y = 0;
  const auto& lines = layout.lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    int x = 0;
    if (request.align == HorizontalAlign::kCenter) x = (extent.width - line.width) / 2;
    if (request.align == HorizontalAlign::kRight) x = extent.width - line.width;
    for (const Piece& p : line.pieces) {
      // Pieces never overlap, so copying (not blending) keeps straight alpha.
      if (p.painted) CopyPiece(*p.painted, x, y + line.ascent - p.ascent, *out);
      x += p.width;
    }
    y += layout.LineAdvance(i);
  }
  return out;
}

}  // namespace engine
