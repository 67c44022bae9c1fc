#pragma once
// A text label on the canvas: drawn with the label font at `fontSize` canvas
// units, wrapped to its rectangle's width and placed in it by `alignment`.
// With `richText`, <b>, <color=#RRGGBB> and <size=N> tags style parts of it;
// with `keepInside`, nothing of it is painted outside the rectangle.
// The painted texture is cached: an unchanged label costs one copy per frame.
#include <string>

#include "engine/math.h"
#include "engine/render/graphic.h"
#include "engine/render/text_cache_key.h"

namespace engine {

enum class TextAnchor {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::kUpperLeft;
  bool bold = false;
  /// Off for text from outside the game: tags are then shown as written.
  bool richText = true;
  /// Wrap at spaces to the rectangle's width; otherwise lines overflow it.
  bool wrap = true;
  /// Never paint outside the rectangle: a word wider than a line is broken
  /// (when wrapping), and what does not fit is cut, ending in "…". Set, with
  /// `richText` off, by every view that shows text from outside the game.
  bool keepInside = false;
  /// Kept inside, text too long for the rectangle is first made smaller,
  /// down to this fraction of `fontSize`, before it is cut.
  float minFitScale = 0.5f;
  float lineSpacing = 1;

  /// Sets the text (a plain setter, for wiring callbacks).
  void SetText(std::string value) { text = std::move(value); }
  /// Shows text from outside the game: as plain text, kept inside the
  /// rectangle. The caller has already cut and cleaned it
  /// (engine/outside_text.h).
  void SetOutsideText(std::string value) {
    text = std::move(value);
    richText = false;
    keepInside = true;
  }

  /// Width and height of the text on one line per explicit line break, in
  /// the label's own units. Zero without a renderer or a font.
  float PreferredWidth() const;
  float PreferredHeight() const;

  void Draw(DrawContext& context) override;

  /// Where the last draw painted the text and where the label's rectangle
  /// was, both in screen pixels (x, y the top left); empty before a draw.
  const Rect& paintedScreenRect() const { return paintedRect_; }
  const Rect& boxScreenRect() const { return boxRect_; }
  /// Kept inside, the last draw had to cut the text to fit (after making it
  /// as small as `minFitScale` allows).
  bool cutOnLastDraw() const { return cutOnLastDraw_; }

 private:
  Rect paintedRect_;
  Rect boxRect_;
  bool cutOnLastDraw_ = false;
  // The look asked for on the last draw, kept so that filling it in again
  // reuses its string rather than copying the text every frame.
  TextCacheKey drawnKey_;
};

}  // namespace engine
