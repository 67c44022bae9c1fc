#pragma once
// How the canvas is fitted into the window and how screen pixels, canvas
// units and world units convert. The canvas is 1080 units wide: on a screen
// of 9:16 or wider it is 1920 high, letterboxed at the sides; on a taller
// screen it fills the width and grows in height, upward from the reference
// bottom edge (engine/screen_area.h). Screen pixels have (0, 0) at the
// top-left with y downward, as the device reports them; canvas and world have
// y upward with (0, 0) 960 units above the canvas's bottom edge.
#include <algorithm>

#include "engine/math.h"
#include "engine/rect_transform.h"

namespace engine {

struct Viewport {
  int screenWidth = static_cast<int>(kCanvasWidth / 2);
  int screenHeight = static_cast<int>(kCanvasHeight / 2);
  /// Screen pixels per canvas unit, and the pixel position of the canvas's
  /// top-left corner.
  float scale = 0.5f;
  float offsetX = 0;
  float offsetY = 0;
  /// Canvas units from the bottom edge to the top edge.
  float canvasHeight = kCanvasHeight;

  static Viewport Fit(int screenWidth, int screenHeight) {
    Viewport v;
    v.screenWidth = screenWidth;
    v.screenHeight = screenHeight;
    v.scale = std::min(screenWidth / kCanvasWidth, screenHeight / kCanvasHeight);
    // Taller than 9:16 by a pixel or more: the canvas takes the whole height.
    // Less than a pixel stays the reference canvas (no sliver of a row).
    if (screenHeight - kCanvasHeight * v.scale >= 1.0f) {
      v.canvasHeight = screenHeight / v.scale;
    }
    v.offsetX = (screenWidth - kCanvasWidth * v.scale) * 0.5f;
    v.offsetY = (screenHeight - v.canvasHeight * v.scale) * 0.5f;
    return v;
  }

  /// The canvas's top edge in canvas units (960 at 9:16).
  float canvasTop() const { return canvasHeight - kCanvasHeight / 2; }
  /// The whole canvas in canvas units.
  Rect CanvasRect() const {
    return {-kCanvasWidth / 2, -kCanvasHeight / 2, kCanvasWidth, canvasHeight};
  }

  Vec2 ScreenToCanvas(Vec2 px) const {
    return {(px.x - offsetX) / scale - kCanvasWidth / 2, canvasTop() - (px.y - offsetY) / scale};
  }
  Vec2 CanvasToScreen(Vec2 c) const {
    return {(c.x + kCanvasWidth / 2) * scale + offsetX, (canvasTop() - c.y) * scale + offsetY};
  }
  /// The camera looks at the world origin with one world unit to 100 canvas
  /// units: the view is 10.8 world units wide, from y -9.6 up to the top.
  Vec2 ScreenToWorld(Vec2 px) const { return ScreenToCanvas(px) / kCanvasUnitsPerWorldUnit; }
  Vec2 WorldToScreen(Vec2 w) const { return CanvasToScreen(w * kCanvasUnitsPerWorldUnit); }
};

}  // namespace engine
