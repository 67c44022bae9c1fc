#pragma once
// The shape of the canvas on this screen. The canvas is always 1080 units
// wide; on a screen taller than 9:16 it grows upward from the reference
// bottom edge, so the bottom stays at y = -960 (world y -9.6) and everything
// measured from it keeps its place. The safe area is what the device leaves
// clear of its notch, rounded corners and home indicator, as insets from the
// canvas edges in canvas units.
#include <algorithm>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/rect_transform.h"

namespace engine {

struct SafeInsets {
  float top = 0;
  float bottom = 0;
  float left = 0;
  float right = 0;
  bool operator==(const SafeInsets&) const = default;
};

struct ScreenArea {
  /// Canvas units from the bottom edge to the top edge: 1920 at 9:16 and
  /// wider, more on a taller screen.
  float canvasHeight = kCanvasHeight;
  /// Clear of the device's cut-outs; zero on the desktop.
  SafeInsets safeArea;
  /// A phone or a browser: a screen wider than tall is the device held
  /// sideways. The desktop letterboxes a wide window instead.
  bool portraitDevice = false;
  /// A portrait device held sideways (kept by the renderer): the game waits
  /// under a picture asking to turn it.
  bool turnedSideways = false;
  /// What fills the screen beside the canvas: black, unless a picture that
  /// covers the whole canvas asks for its own colour to reach the edges.
  Color letterboxColor = Color::Hex(0x000000);

  float bottom() const { return -kCanvasHeight / 2; }
  float top() const { return canvasHeight - kCanvasHeight / 2; }
  /// The whole canvas on this screen.
  Rect CanvasRect() const { return {-kCanvasWidth / 2, bottom(), kCanvasWidth, canvasHeight}; }
  /// The canvas less the safe insets.
  Rect SafeRect() const {
    Rect c = CanvasRect();
    const float w = std::max(0.0f, c.width - safeArea.left - safeArea.right);
    const float h = std::max(0.0f, c.height - safeArea.top - safeArea.bottom);
    return {c.x + safeArea.left, c.y + safeArea.bottom, w, h};
  }
};

}  // namespace engine
