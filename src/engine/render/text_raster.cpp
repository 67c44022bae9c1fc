#include "engine/render/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/font_cache.h"

namespace engine {

namespace {

struct Piece {
  std::string text;
  int pixelSize = 0;  // the font is asked for again at this size to draw the piece
  bool bold = false;
  SDL_Color color{};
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

class Layout {
 public:
  Layout(FontCache& fonts, const TextRasterRequest& r) : fonts_(fonts), r_(r) {}

  bool Build() {
    TTF_Font* base = fonts_.Get(PixelSize(r_.fontSize), false);
    if (!base) return false;
    baseSkip_ = TTF_FontLineSkip(base);
    baseAscent_ = TTF_FontAscent(base);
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
        Add(t.substr(i, j - i), font, pixelSize, run.bold, color, space);
        i = j;
      }
    }
    for (Line& l : lines_) Finish(l);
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

  void Add(std::string text, TTF_Font* font, int pixelSize, bool bold, SDL_Color color,
           bool space) {
    Piece p;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    p.text = std::move(text);
    p.pixelSize = pixelSize;
    p.bold = bold;
    p.color = color;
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
    l.ascent = baseAscent_;
    l.height = baseSkip_;
    if (!l.pieces.empty()) {
      l.ascent = 0;
      l.height = 0;
      int descent = 0;
      for (const Piece& p : l.pieces) {
        l.ascent = std::max(l.ascent, p.ascent);
        descent = std::max(descent, p.height - p.ascent);
      }
      l.height = l.ascent + descent;
    }
  }

  FontCache& fonts_;
  const TextRasterRequest& r_;
  std::vector<Line> lines_;
  int baseSkip_ = 0;
  int baseAscent_ = 0;
};

}  // namespace

TextExtent MeasureText(FontCache& fonts, const TextRasterRequest& request) {
  Layout layout(fonts, request);
  if (!layout.Build()) return {};
  return layout.Extent();
}

SDL_Surface* RasterizeText(FontCache& fonts, const TextRasterRequest& request) {
  Layout layout(fonts, request);
  if (!layout.Build()) return nullptr;
  TextExtent extent = layout.Extent();
  if (extent.width <= 0 || extent.height <= 0) return nullptr;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, extent.width, extent.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  int y = 0;
  const auto& lines = layout.lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    int x = 0;
    if (request.align == HorizontalAlign::kCenter) x = (extent.width - line.width) / 2;
    if (request.align == HorizontalAlign::kRight) x = extent.width - line.width;
    for (const Piece& p : line.pieces) {
      TTF_Font* font = p.space ? nullptr : fonts.Get(p.pixelSize, p.bold);
      if (font) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), p.color)) {
          // Pieces never overlap, so copying (not blending) keeps straight alpha.
          SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
          SDL_Rect dst{x, y + line.ascent - p.ascent, s->w, s->h};
          SDL_BlitSurface(s, nullptr, out, &dst);
          SDL_FreeSurface(s);
        }
      }
      x += p.width;
    }
    y += layout.LineAdvance(i);
  }
  return out;
}

}  // namespace engine
