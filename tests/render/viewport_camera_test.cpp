// Screen, canvas and world conversions through the letterboxed viewport.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/viewport.h"

using namespace engine;

namespace {

void ExpectVec(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(ViewportCamera, KnownPointsForSeveralWindowShapes) {
  struct Case {
    int w, h;
    Vec2 screen;
    Vec2 canvas;
  };
  const Case cases[] = {
      // Exact portrait: no bars.
      {540, 960, {0, 0}, {-540, 960}},
      {540, 960, {270, 480}, {0, 0}},
      {1080, 1920, {1080, 1920}, {540, -960}},
      // Wide window: bars left and right (canvas 540 px wide from x 230).
      {1000, 960, {230, 0}, {-540, 960}},
      {1000, 960, {770, 960}, {540, -960}},
      {1000, 960, {500, 480}, {0, 0}},
      // Tall window: no bars; the canvas grows upward to 2080 units, its
      // bottom edge still at -960 (scale 0.5).
      {540, 1040, {0, 0}, {-540, 1120}},
      {540, 1040, {270, 1040}, {0, -960}},
      {540, 1040, {270, 560}, {0, 0}},
      // 20:9 at full size: 2400 units, the top at 1440.
      {1080, 2400, {0, 0}, {-540, 1440}},
      {1080, 2400, {540, 1880}, {0, -440}},
      // Less than a pixel taller than 9:16 keeps the reference canvas.
      {540, 960, {0, 0}, {-540, 960}},
  };
  Camera camera;
  for (const Case& c : cases) {
    Viewport v = Viewport::Fit(c.w, c.h);
    ExpectVec(v.ScreenToCanvas(c.screen), c.canvas, "screen to canvas");
    ExpectVec(v.CanvasToScreen(c.canvas), c.screen, "canvas to screen");
    ExpectVec(camera.ScreenToWorld(v, c.screen), c.canvas / 100, "screen to world");
    ExpectVec(camera.WorldToScreen(v, c.canvas / 100), c.screen, "world to screen");
  }
}

TEST(ViewportCamera, RoundTripsThroughAMovedCamera) {
  Viewport v = Viewport::Fit(777, 1333);
  Camera camera;
  camera.center = {1.5f, -4};
  for (Vec2 world : {Vec2{0, 0}, Vec2{1.5f, -4}, Vec2{-5.4f, 9.6f}, Vec2{3.3f, -12}}) {
    Vec2 px = camera.WorldToScreen(v, world);
    ExpectVec(camera.ScreenToWorld(v, px), world, "round trip");
  }
  // The camera's centre is 960 units above the canvas's bottom edge.
  ExpectVec(camera.WorldToScreen(v, camera.center),
            {v.offsetX + 540 * v.scale, v.offsetY + (v.canvasHeight - 960) * v.scale}, "centre");
  // The view is 10.8 x 19.2 world units whatever the window.
  EXPECT_NEAR(camera.CanvasUnitsPerWorldUnit(), 100, 1e-4f);
}

}  // namespace
