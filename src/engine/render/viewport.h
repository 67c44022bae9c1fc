#pragma once
// How the 1080 x 1920 canvas is fitted into the window (letterboxed, centred)
// and how screen pixels, canvas units and world units convert. Screen pixels
// have (0, 0) at the top-left with y downward, as the device reports them;
// canvas and world have y upward with (0, 0) at the centre of the canvas.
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

  static Viewport Fit(int screenWidth, int screenHeight) {
    Viewport v;
    v.screenWidth = screenWidth;
    v.screenHeight = screenHeight;
    v.scale = std::min(screenWidth / kCanvasWidth, screenHeight / kCanvasHeight);
    v.offsetX = (screenWidth - kCanvasWidth * v.scale) * 0.5f;
    v.offsetY = (screenHeight - kCanvasHeight * v.scale) * 0.5f;
    return v;
  }

  Vec2 ScreenToCanvas(Vec2 px) const {
    return {(px.x - offsetX) / scale - kCanvasWidth / 2,
            kCanvasHeight / 2 - (px.y - offsetY) / scale};
  }
  Vec2 CanvasToScreen(Vec2 c) const {
    return {(c.x + kCanvasWidth / 2) * scale + offsetX,
            (kCanvasHeight / 2 - c.y) * scale + offsetY};
  }
  /// The camera looks at the world origin and shows 10.8 x 19.2 world units,
  /// the canvas exactly.
  Vec2 ScreenToWorld(Vec2 px) const { return ScreenToCanvas(px) / kCanvasUnitsPerWorldUnit; }
  Vec2 WorldToScreen(Vec2 w) const { return CanvasToScreen(w * kCanvasUnitsPerWorldUnit); }
};

}  // namespace engine
