#include "engine/render/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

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
  // Kept for text laid out within a box, which is painted once it is known
  // to fit.
  std::string text;
  TTF_Font* font = nullptr;
  SDL_Color color{};
  int pixelSize = 0;
  bool bold = false;
};

/// A word longer than this is never measured whole: it cannot fit on any
/// line, so only its start is looked at, a character at a time.
constexpr size_t kMeasuredBytes = 2048;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

/// Byte length of the UTF-8 character that starts `text` (1 for a stray byte).
size_t CharLength(std::string_view text) {
  const auto b = static_cast<uint8_t>(text[0]);
  size_t n = b >= 0xF5 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
  n = std::min(n, text.size());
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<uint8_t>(text[k]) & 0xC0) != 0x80) return k;
  }
  return n;
}

int WidthOf(TTF_Font* font, std::string_view text) {
  int w = 0, h = 0;
  TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
  return w;
}

/// The longest start of `text`, in whole characters, at most `room` pixels
/// wide; 0 when not even its first character fits.
size_t FittingPrefix(TTF_Font* font, std::string_view text, float room) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < text.size() && i < kMeasuredBytes;) {
    i += CharLength(text.substr(i));
    ends.push_back(i);
  }
  size_t lo = 0, hi = ends.size();  // ends[0, lo) fit; ends[hi, …) do not
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (WidthOf(font, text.substr(0, ends[mid])) <= room + 0.5f) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo == 0 ? 0 : ends[lo - 1];
}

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
    if (r_.keepInside) {
      base_ = fonts_.Get(PixelSize(r_.fontSize), r_.runs.empty() ? false : r_.runs[0].bold);
      if (!base_) return false;
    }
    for (const TextRun& run : r_.runs) {
      if (full_) break;
      const int pixelSize = PixelSize(run.size.value_or(r_.fontSize));
      TTF_Font* font = fonts_.Get(pixelSize, run.bold);
      if (!font) return false;
      runPixelSize_ = pixelSize;
      runBold_ = run.bold;
      Color c = run.color.value_or(r_.color);
      SDL_Color color{Channel(c.r), Channel(c.g), Channel(c.b), 255};
      size_t i = 0;
      const std::string& t = run.text;
      while (i < t.size() && !full_) {
        if (t[i] == '\n') {
          if (r_.keepInside && !RoomForNewLine(TTF_FontLineSkip(font))) {
            Overflow(font, color);
          } else {
            NewLine();
          }
          ++i;
          continue;
        }
        bool space = t[i] == ' ' || t[i] == '\t';
        size_t j = i;
        while (j < t.size() && t[j] != '\n' && ((t[j] == ' ' || t[j] == '\t') == space)) ++j;
        if (r_.keepInside) {
          AddInside(std::string_view(t).substr(i, j - i), font, color, space);
        } else {
          Add(t.substr(i, j - i), font, color, space);
        }
        i = j;
      }
    }
    Finish(lines_.back());
    if (r_.keepInside && paint_) PaintPieces();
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
  /// Some of the text found no room in the box.
  bool cut() const { return full_; }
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

  /// Width of the box's lines in pixels (unbounded when it has none).
  float BoxWidth() const {
    const float w = r_.wrapWidth > 0 ? r_.wrapWidth : r_.boxWidth;
    return w > 0 ? w : std::numeric_limits<float>::max();
  }

  Piece MakePiece(std::string_view text, TTF_Font* font, SDL_Color color, bool space) const {
    Piece p;
    p.width = WidthOf(font, text);
    p.ascent = TTF_FontAscent(font);
    p.height = TTF_FontLineSkip(font);
    p.space = space;
    p.text = std::string(text);
    p.font = font;
    p.color = color;
    p.pixelSize = runPixelSize_;
    p.bold = runBold_;
    return p;
  }

  /// Adds `text` to the lines without leaving the box: a word that does not
  /// fit goes to the next line, a word longer than a line is broken, and
  /// what finds no room ends the text with an ellipsis.
  void AddInside(std::string_view text, TTF_Font* font, SDL_Color color, bool space) {
    const float width = BoxWidth();
    const bool wraps = r_.wrapWidth > 0;
    while (!full_ && !text.empty()) {
      Line& line = lines_.back();
      const int used = RunningWidth(line);
      if (space) {
        // Spaces take no more than the room left: at the end of a line
        // Finish trims them, and nothing is painted for them anywhere.
        Piece p = MakePiece(text, font, color, true);
        const float room = std::max(0.0f, std::floor(width - static_cast<float>(used)));
        if (static_cast<float>(p.width) > room) p.width = static_cast<int>(room);
        line.pieces.push_back(std::move(p));
        return;
      }
      if (text.size() <= kMeasuredBytes && used + WidthOf(font, text) <= width + 0.5f) {
        line.pieces.push_back(MakePiece(text, font, color, false));
        return;
      }
      if (wraps && HasWord(line)) {
        if (!RoomForNewLine(TTF_FontLineSkip(font))) return Overflow(font, color);
        NewLine();
        continue;
      }
      if (!HasWord(line) && !line.pieces.empty()) {
        // Only spaces before it: the word starts the line instead.
        line.pieces.clear();
        continue;
      }
      size_t fit = FittingPrefix(font, text, width - static_cast<float>(used));
      if (fit == 0) {
        if (HasWord(line)) return Overflow(font, color);
        fit = CharLength(text);  // a line holds at least one character
      }
      line.pieces.push_back(MakePiece(text.substr(0, fit), font, color, false));
      text.remove_prefix(fit);
      if (text.empty()) return;
      if (!wraps || !RoomForNewLine(TTF_FontLineSkip(font))) return Overflow(font, color);
      NewLine();
    }
  }

  static int LineHeightSoFar(const Line& l, int fallback) {
    if (l.pieces.empty()) return fallback;
    int ascent = 0, descent = 0;
    for (const Piece& p : l.pieces) {
      ascent = std::max(ascent, p.ascent);
      descent = std::max(descent, p.height - p.ascent);
    }
    return ascent + descent;
  }

  /// Whether one more line, `height` pixels tall, still fits in the box.
  bool RoomForNewLine(int height) const {
    if (r_.boxHeight <= 0) return true;
    const int fallback = TTF_FontLineSkip(base_);
    float total = 0;
    for (const Line& l : lines_) {
      total += static_cast<float>(std::lround(LineHeightSoFar(l, fallback) * r_.lineSpacing));
    }
    return total + static_cast<float>(height) <= r_.boxHeight + 0.5f;
  }

  /// Ends the text on the current line with "…", taking characters off its
  /// end until the ellipsis fits.
  void Overflow(TTF_Font* font, SDL_Color color) {
    full_ = true;
    Line& line = lines_.back();
    Piece ellipsis = MakePiece(kEllipsis, font, color, false);
    for (auto it = line.pieces.rbegin(); it != line.pieces.rend(); ++it) {
      if (!it->space) {
        ellipsis = MakePiece(kEllipsis, it->font, it->color, false);
        ellipsis.pixelSize = it->pixelSize;
        ellipsis.bold = it->bold;
        break;
      }
    }
    const float width = BoxWidth();
    while (!line.pieces.empty()) {
      Piece& last = line.pieces.back();
      const float others = static_cast<float>(RunningWidth(line) - last.width);
      if (last.space || others + last.width + ellipsis.width > width + 0.5f) {
        const size_t keep =
            last.space ? 0 : FittingPrefix(last.font, last.text, width - others - ellipsis.width);
        if (keep == 0) {
          line.pieces.pop_back();
          continue;
        }
        last.text.resize(keep);
        last.width = WidthOf(last.font, last.text);
      }
      break;
    }
    line.pieces.push_back(std::move(ellipsis));
  }

  void PaintPieces() {
    for (Line& l : lines_) {
      for (Piece& p : l.pieces) {
        if (p.space || p.text.empty()) continue;
        // Asked for again: the cache may have set a face to another size
        // for a later piece since this one was measured.
        TTF_Font* font = fonts_.Get(p.pixelSize, p.bold);
        if (font) p.painted.reset(TTF_RenderUTF8_Blended(font, p.text.c_str(), p.color));
      }
    }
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
  /// The label's own face, for the height of a line (text kept inside only).
  TTF_Font* base_ = nullptr;
  /// The box is full: the rest of the text is dropped.
  bool full_ = false;
  /// The size and weight of the run being laid out.
  int runPixelSize_ = 0;
  bool runBold_ = false;
};

}  // namespace

namespace {

/// `request` at the largest of its allowed sizes at which the text fits its
/// box whole, or at the smallest when it fits at none.
TextRasterRequest Fitted(FontCache& fonts, const TextRasterRequest& request) {
  TextRasterRequest fitted = request;
  if (!request.keepInside || request.minFitScale >= 1) return fitted;
  for (int step = 0;; ++step) {
    const float scale = 1 - 0.1f * static_cast<float>(step);
    fitted.pixelScale = request.pixelScale * scale;
    if (scale - 0.1f < request.minFitScale - 1e-4f) return fitted;
    Layout layout(fonts, fitted, false);
    if (!layout.Build() || !layout.cut()) return fitted;
  }
}

}  // namespace

TextExtent MeasureText(FontCache& fonts, const TextRasterRequest& unfitted) {
  const TextRasterRequest request = Fitted(fonts, unfitted);
  Layout layout(fonts, request, false);
  if (!layout.Build()) return {};
  return layout.Extent();
}

SDL_Surface* RasterizeText(FontCache& fonts, const TextRasterRequest& unfitted, bool* cut) {
  const TextRasterRequest request = Fitted(fonts, unfitted);
  Layout layout(fonts, request, true);
  if (cut) *cut = false;
  if (!layout.Build()) return nullptr;
  if (cut) *cut = layout.cut();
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
