/*
 * Turns the point list into screen-space quads, one per segment and two triangles each, and hands
 * them all to the context in a single fill; the scratch vectors keep their capacity between draws.
 */
#include "engine/render/line_renderer.h"

#include "engine/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/transform.h"

namespace engine {

void LineRenderer::Draw(DrawContext& context) {
  if (points.size() < 2 || width <= 0) return;
  std::vector<Vec2>& screen = screen_;
  screen.clear();
  for (Vec2 p : points) {
    Vec2 world = useWorldSpace ? p : transform().TransformPoint(p);
    screen.push_back(context.WorldToScreen(world));
  }
  float half = width * context.PixelsPerWorldUnit() * 0.5f;
  std::vector<Vec2>& tris = triangles_;
  tris.clear();
  for (size_t i = 0; i + 1 < screen.size(); ++i) {
    Vec2 a = screen[i], b = screen[i + 1];
    Vec2 dir = (b - a).Normalized();
    // Repeated points give no direction to build a quad from, so they add nothing.
    if (dir.SqrLength() == 0) continue;
    // Perpendicular to the segment and half the line width long.
    Vec2 n{-dir.y * half, dir.x * half};
    // Each segment overlaps its neighbour by half a width so bends show no gap.
    Vec2 a0 = a - dir * (i > 0 ? half : 0), b0 = b + dir * (i + 2 < screen.size() ? half : 0);
    tris.insert(tris.end(), {a0 + n, b0 + n, b0 - n, a0 + n, b0 - n, a0 - n});
  }
  context.FillTriangles(tris, DrawColor());
}

}  // namespace engine
