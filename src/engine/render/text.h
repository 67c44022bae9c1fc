#pragma once
// A text label on the canvas: drawn with the label font at `fontSize` canvas
// units, wrapped to its rectangle's width and placed in it by `alignment`.
// With `richText`, <b>, <color=#RRGGBB> and <size=N> tags style parts of it.
// The painted texture is cached: an unchanged label costs one copy per frame.
#include <string>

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
  bool richText = true;
  /// Wrap at spaces to the rectangle's width; otherwise lines overflow it.
  bool wrap = true;
  float lineSpacing = 1;

  /// Sets the text (a plain setter, for wiring callbacks).
  void SetText(std::string value) { text = std::move(value); }

  /// Width and height of the text on one line per explicit line break, in
  /// the label's own units. Zero without a renderer or a font.
  float PreferredWidth() const;
  float PreferredHeight() const;

  void Draw(DrawContext& context) override;

 private:
  // The look asked for on the last draw, kept so that filling it in again
  // reuses its string rather than copying the text every frame.
  TextCacheKey drawnKey_;
};

}  // namespace engine
