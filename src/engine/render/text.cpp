/*
 * Turns a label's settings into a cache key, gets the matching texture from the draw context and
 * places it in the label's rectangle. Alignment acts twice: the key's horizontal part lines up the
 * lines within the texture, then Draw shifts the whole texture within the box. Measuring for the
 * preferred size goes straight to the renderer's fonts instead and needs no draw first.
 */
#include "engine/render/text.h"

#include <SDL.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/draw_context.h"
#include "engine/render/font_cache.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Packs as 0xRRGGBB with channels clamped: (1, 0.5, 0) gives 0xFF8000. Alpha is left out because
// it is applied when the texture is drawn, so a fading label keeps an equal key.
uint32_t PackRgb(Color c) {
  auto ch = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

HorizontalAlign HorizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::kUpperCenter:
    case TextAnchor::kMiddleCenter:
    case TextAnchor::kLowerCenter:
      return HorizontalAlign::kCenter;
    case TextAnchor::kUpperRight:
    case TextAnchor::kMiddleRight:
    case TextAnchor::kLowerRight:
      return HorizontalAlign::kRight;
    default:
      return HorizontalAlign::kLeft;
  }
}

// 0 top, 1 middle, 2 bottom.
int VerticalOf(TextAnchor a) {
  // Relies on TextAnchor listing its values in rows of three: kMiddleRight is 5 and gives 1,
  // kLowerLeft is 6 and gives 2.
  return static_cast<int>(a) / 3;
}

TextExtent MeasureUnwrapped(const Text& t) {
  Renderer* r = t.engine().GetSystem<Renderer>();
  if (!r) return {};
  TextRasterRequest request;
  request.runs = ParseRichText(t.text, t.richText, t.bold);
  request.fontSize = t.fontSize;
  // At scale 1 the pixels measured are canvas units; wrapWidth stays 0, so only explicit breaks
  // start a new line.
  request.pixelScale = 1;
  request.lineSpacing = t.lineSpacing;
  return MeasureText(r->fonts(), request);
}

}  // namespace

float Text::PreferredWidth() const {
  return static_cast<float>(MeasureUnwrapped(*this).width);
}

float Text::PreferredHeight() const {
  return static_cast<float>(MeasureUnwrapped(*this).height);
}

void Text::Draw(DrawContext& context) {
  if (text.empty()) return;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Color tint = DrawColor();
  if (tint.a <= 0) return;
  Rect rect = rt->WorldRect();
  float vpScale = context.viewport().scale;
  // The key still holds the last draw's values, so every field must be set again below.
  TextCacheKey& key = drawnKey_;
  key.text = text;
  key.rich = richText;
  key.bold = bold;
  key.fontSize = fontSize;
  key.rgb = PackRgb(tint);
  key.pixelScale = rt->WorldScale().y * vpScale;
  key.wrapWidth = wrap ? rect.width * vpScale : 0;
  key.align = HorizontalOf(alignment);
  key.lineSpacing = lineSpacing;
  key.keepInside = keepInside;
  // Without keepInside these take fixed values, so a change in the rectangle's height leaves the
  // key equal.
  key.boxWidth = keepInside ? rect.width * vpScale : 0;
  key.boxHeight = keepInside ? rect.height * vpScale : 0;
  key.minFitScale = keepInside ? std::clamp(minFitScale, 0.1f, 1.0f) : 1;
  TextTexture tex = context.TextFor(this, key);
  if (!tex.texture) return;

  DrawContext::ScreenRect box = context.ToScreen(rect);
  float x = box.x, y = box.y;
  // Text wider than the box spills evenly: 240 pixels in a box of 200 starts 20 to its left.
  if (key.align == HorizontalAlign::kCenter) x += (box.w - tex.width) * 0.5f;
  if (key.align == HorizontalAlign::kRight) x += box.w - tex.width;
  int v = VerticalOf(alignment);
  if (v == 1) y += (box.h - tex.height) * 0.5f;
  if (v == 2) y += box.h - tex.height;
  // Whole pixels keep the glyphs sharp.
  const DrawContext::ScreenRect painted{std::round(x), std::round(y), static_cast<float>(tex.width),
                                        static_cast<float>(tex.height)};
  paintedRect_ = {painted.x, painted.y, painted.w, painted.h};
  cutOnLastDraw_ = tex.cut;
  boxRect_ = {box.x, box.y, box.w, box.h};
  context.DrawTexture(tex.texture, painted,
                      static_cast<uint8_t>(std::lround(std::clamp(tint.a, 0.0f, 1.0f) * 255)));
}

}  // namespace engine
