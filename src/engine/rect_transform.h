#pragma once
// The rectangle of a canvas element, laid out from its parent's rectangle by
// anchors, pivot, anchored position and size delta. Canvas space is 1080 x
// 1920 reference units with (0, 0) at the centre of a 9:16 screen and y
// upward, so a canvas point divided by 100 is the world point under it. On a
// taller screen the canvas grows upward (engine/screen_area.h): a root
// element's parent is the whole screen, its centre above (0, 0).
#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;
/// Canvas units per world unit.
inline constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

class RectTransform : public Behaviour {
 public:
  /// Fractions of the parent's rectangle the corners hang from.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// Position of the pivot relative to the anchor reference point.
  Vec2 anchoredPosition{0, 0};
  /// Size added to the anchors' span (the size itself when both anchors meet).
  Vec2 sizeDelta{100, 100};
  /// The point of the rectangle, in fractions of its size, that is placed.
  Vec2 pivot{0.5f, 0.5f};
  /// The anchors hang from the parent's rectangle less the screen's safe
  /// area, on the parent's sides that lie on the canvas edges: the HUD's and
  /// menus' edge holders keep clear of a notch and a home indicator.
  bool insetBySafeArea = false;

  /// Stretches to fill the parent entirely.
  void StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
  }

  /// Size in the element's own (unscaled) units.
  Vec2 size() const;
  /// Rectangle in canvas space, after the scales of this element and its
  /// parents (rotation is not applied to layout).
  Rect WorldRect() const;
  /// The pivot in canvas space.
  Vec2 WorldPivot() const;
  /// Scale from own units to canvas units.
  Vec2 WorldScale() const;
  bool ContainsCanvasPoint(Vec2 p) const { return WorldRect().Contains(p); }

  /// The reference rectangle of the canvas, 1080 x 1920 centred on the
  /// origin. Its bottom edge is the screen's at every shape; a taller screen
  /// reaches higher (ScreenArea::CanvasRect).
  static Rect CanvasRect() {
    return {-kCanvasWidth / 2, -kCanvasHeight / 2, kCanvasWidth, kCanvasHeight};
  }

 private:
  struct Frame {
    Vec2 pivot;  // canvas position of the pivot
    Vec2 scale;  // own units to canvas units
    Vec2 size;   // own units
    Vec2 pivotFraction;
  };
  Frame Compute() const;
  /// The parent's rectangle (its min corner and size in its own units) less
  /// the safe insets on the sides that lie on the canvas's edges.
  void SafeParentRect(const Frame& parent, Vec2& parentMin, Vec2& parentSize) const;
  bool screenHasSafeInsets() const;
};

}  // namespace engine
