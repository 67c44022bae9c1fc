/*
 * Turns an object's transform and its sprite's size and pivot into a rectangle, in world units or
 * in screen pixels. Draw and AddOpaqueScreenRects share PlaceOnScreen, so the area reported as
 * opaque is the area drawn. PlaceOnScreen dereferences `sprite`, so callers must check it for null
 * first.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/transform.h"

namespace engine {

Rect SpriteRenderer::WorldBounds() const {
  if (!sprite) return {};
  Vec2 scale = transform().lossyScale();
  Vec2 size = sprite->worldSize().Scaled({std::fabs(scale.x), std::fabs(scale.y)});
  Vec2 pos = transform().position();
  Vec2 min = pos - sprite->pivot().Scaled(size);
  return {min.x, min.y, size.x, size.y};
}

SpriteRenderer::Placement SpriteRenderer::PlaceOnScreen(const DrawContext& context) const {
  Vec2 scale = transform().lossyScale();
  float ppu = context.PixelsPerWorldUnit();
  Vec2 size = sprite->worldSize().Scaled({std::fabs(scale.x), std::fabs(scale.y)}) * ppu;
  // The size above uses absolute scale, so a negative scale shows up only here, as a mirror. It
  // cancels a set flag: flipX with scale.x = -1 draws unflipped.
  bool fx = flipX != (scale.x < 0);
  bool fy = flipY != (scale.y < 0);
  // The pivot in screen pixels from the top-left of the drawn rectangle; a
  // flip mirrors the sprite about its pivot.
  Vec2 pivot = sprite->pivot();
  if (fx) pivot.x = 1 - pivot.x;
  if (fy) pivot.y = 1 - pivot.y;
  // Pivot y counts up but screen y counts down: pivot.y 0.25 on an 80-pixel height lies 60 pixels
  // from the top.
  Vec2 pivotPx{pivot.x * size.x, (1 - pivot.y) * size.y};
  Vec2 at = context.WorldToScreen(transform().position());
  return {{at.x - pivotPx.x, at.y - pivotPx.y, size.x, size.y}, pivotPx, fx, fy};
}

void SpriteRenderer::Draw(DrawContext& context) {
  if (!sprite) return;
  const Placement p = PlaceOnScreen(context);
  context.DrawSpriteRegion(*sprite, sprite->region(), p.dst, DrawColor(), transform().rotation(),
                           p.pivotPx, p.flipX, p.flipY);
}

void SpriteRenderer::AddOpaqueScreenRects(DrawContext& context,
                                          std::vector<DrawContext::ScreenRect>& out) {
  if (!sprite || transform().rotation() != 0 || DrawColor().a < 1) return;
  const DrawContext::ScreenRect dst = PlaceOnScreen(context).dst;
  if (context.OpaqueOnScreen(*sprite, dst)) out.push_back(dst);
}

}  // namespace engine
