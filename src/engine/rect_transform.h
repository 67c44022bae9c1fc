#pragma once
// The rectangle of a canvas element, laid out from its parent's rectangle by
// anchors, pivot, anchored position and size delta. Canvas space is 1080 x
// 1920 reference units with (0, 0) at the centre of the screen and y upward,
// so a canvas point divided by 100 is the world point under it.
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

  /// The rectangle of the whole canvas, centred on the origin.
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
};

}  // namespace engine
