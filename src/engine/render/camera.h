#pragma once
// The orthographic camera of the world. Its scale is set by orthographicSize
// (9.6 gives the 19.2 units of the 1920-unit reference canvas, so one world
// unit is 100 canvas units) and it looks at `center`; on a screen taller
// than 9:16 the view reaches higher, as the canvas does (viewport.h).
#include "engine/color.h"
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/render/viewport.h"

namespace engine {

struct Camera {
  Vec2 center{0, 0};
  float orthographicSize = kCanvasHeight / 2 / kCanvasUnitsPerWorldUnit;
  /// Fills the canvas area before anything is drawn; the letterbox bars take
  /// the screen's `letterboxColor`.
  Color backgroundColor = Color::Hex(0x1b2233);

  float CanvasUnitsPerWorldUnit() const { return (kCanvasHeight / 2) / orthographicSize; }
  Vec2 WorldToCanvas(Vec2 world) const { return (world - center) * CanvasUnitsPerWorldUnit(); }
  Vec2 CanvasToWorld(Vec2 canvas) const { return canvas / CanvasUnitsPerWorldUnit() + center; }
  /// Screen pixels (y downward) to world units, through the letterboxed viewport.
  Vec2 ScreenToWorld(const Viewport& v, Vec2 px) const {
    return CanvasToWorld(v.ScreenToCanvas(px));
  }
  Vec2 WorldToScreen(const Viewport& v, Vec2 world) const {
    return v.CanvasToScreen(WorldToCanvas(world));
  }
};

}  // namespace engine
