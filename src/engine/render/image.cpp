#include "engine/render/image.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/draw_context.h"

namespace engine {

namespace {

void DrawSliced(DrawContext& ctx, const Sprite& sprite, const DrawContext::ScreenRect& dst,
                float pixelsPerSpritePixel, Color tint) {
  const PixelRect& r = sprite.region();
  const SpriteBorder& b = sprite.border();
  // Borders in screen pixels, shrunk together when the rectangle is smaller
  // than the two corners.
  float l = b.left * pixelsPerSpritePixel, rt = b.right * pixelsPerSpritePixel;
  float t = b.top * pixelsPerSpritePixel, bt = b.bottom * pixelsPerSpritePixel;
  if (l + rt > dst.w && l + rt > 0) {
    float k = dst.w / (l + rt);
    l *= k;
    rt *= k;
  }
  if (t + bt > dst.h && t + bt > 0) {
    float k = dst.h / (t + bt);
    t *= k;
    bt *= k;
  }
  const int sx[4] = {r.x, r.x + b.left, r.x + r.width - b.right, r.x + r.width};
  const int sy[4] = {r.y, r.y + b.top, r.y + r.height - b.bottom, r.y + r.height};
  // The nine pieces meet on whole pixels: the software renderer cuts each
  // piece's place and size to whole pixels on their own, so at a scale that
  // leaves fractions two neighbours could miss a column or row between them.
  const auto edge = [](float v) { return static_cast<float>(static_cast<int>(v)); };
  const float dx[4] = {edge(dst.x), edge(dst.x + l), edge(dst.x + dst.w - rt), edge(dst.x + dst.w)};
  const float dy[4] = {edge(dst.y), edge(dst.y + t), edge(dst.y + dst.h - bt), edge(dst.y + dst.h)};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      PixelRect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      DrawContext::ScreenRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (src.width > 0 && src.height > 0 && d.w > 0 && d.h > 0) {
        ctx.DrawSpriteRegion(sprite, src, d, tint);
      }
    }
  }
}

}  // namespace

void Image::Draw(DrawContext& context) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Rect rect = rt->WorldRect();
  Color tint = DrawColor();
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (type == Type::kFilled) {
    if (fill <= 0) return;
    float w = rect.width * fill;
    if (fillOrigin == FillOrigin::kRight) rect.x += rect.width - w;
    rect.width = w;
  }
  if (!sprite) {
    context.FillCanvasRect(rect, tint);
    return;
  }
  DrawContext::ScreenRect dst = context.ToScreen(rect);
  const PixelRect& region = sprite->region();
  if (type == Type::kSliced && !sprite->border().empty()) {
    // One sprite pixel is 100 / pixelsPerUnit canvas units, like in the world.
    Vec2 scale = rt->WorldScale();
    // scale.y serves both axes, so the corners keep their proportions when the image is scaled
    // unevenly.
    float perPixel =
        kCanvasUnitsPerWorldUnit / sprite->pixelsPerUnit() * scale.y * context.viewport().scale;
    DrawSliced(context, *sprite, dst, perPixel, tint);
    return;
  }
  PixelRect src = region;
  if (type == Type::kFilled) {
    // The source is cut by the same fraction as the rectangle, so the art is revealed rather than
    // squeezed; 10 pixels at 0.01 would round to 0, hence the minimum of 1.
    int w = std::max(1, static_cast<int>(region.width * fill + 0.5f));
    if (fillOrigin == FillOrigin::kRight) src.x += region.width - w;
    src.width = w;
  }
  if (type == Type::kSimple && preserveAspect && region.height > 0 && dst.h > 0) {
    float aspect = static_cast<float>(region.width) / region.height;
    if (dst.w / dst.h > aspect) {
      float w = dst.h * aspect;
      dst.x += (dst.w - w) * 0.5f;
      dst.w = w;
    } else {
      float h = dst.w / aspect;
      dst.y += (dst.h - h) * 0.5f;
      dst.h = h;
    }
  }
  float angle = transform().rotation();
  // The pivot's y counts up from the bottom while screen y runs down: a pivot.y of 1 gives 0, the
  // top edge.
  Vec2 pivotPx{rt->pivot.x * dst.w, (1 - rt->pivot.y) * dst.h};
  context.DrawSpriteRegion(*sprite, src, dst, tint, type == Type::kSimple ? angle : 0, pivotPx);
}

// A false answer may still have written `out`. Filled images get false because Draw may paint only
// part of them, and so do sprites that are turned or keep their aspect, which can leave some of
// the rectangle bare.
bool Image::OpaqueScreenRect(DrawContext& context, DrawContext::ScreenRect& out) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt || DrawColor().a < 1) return false;
  out = context.ToScreen(rt->WorldRect());
  if (out.w <= 0 || out.h <= 0) return false;
  // Without a sprite it is a plain fill of its colour.
  if (!sprite) return type != Type::kFilled;
  return type == Type::kSimple && !preserveAspect && transform().rotation() == 0 &&
         context.OpaqueOnScreen(*sprite, out);
}

}  // namespace engine
