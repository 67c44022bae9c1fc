/*
 * Lays out a canvas element by walking up its parents. Compute recurses to the root, then places
 * each rectangle in its parent's units and converts the pivot to canvas units; the public getters
 * each derive their answer from a fresh Compute, so nothing is cached and changed fields show at
 * once.
 */
#include "engine/rect_transform.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {

RectTransform::Frame RectTransform::Compute() const {
  Frame parent;
  GameObject* p = gameObject().parent();
  // Only the direct parent is asked: one without a RectTransform makes this element a root.
  RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
  if (prt) {
    parent = prt->Compute();
  } else {
    // The canvas root: the screen's rectangle, pivoted on its centre (the
    // origin at 9:16, higher on a taller screen).
    const ScreenArea& screen = gameObject().scene().engine().screen;
    const float height = screen.canvasHeight;
    // At a height of 2400 the centre sits at y = 240, so the bottom edge stays at -960.
    parent = {{0, (height - kCanvasHeight) * 0.5f}, {1, 1}, {kCanvasWidth, height}, {0.5f, 0.5f}};
  }
  // In the parent's own units, relative to the parent's pivot.
  Vec2 parentMin = -parent.pivotFraction.Scaled(parent.size);
  Vec2 parentSize = parent.size;
  // Only these local copies shrink; parent.pivot stays put, so the offsets below are still
  // measured from it.
  if (insetBySafeArea && screenHasSafeInsets()) SafeParentRect(parent, parentMin, parentSize);
  Vec2 rectMin =
      parentMin + anchorMin.Scaled(parentSize) + anchoredPosition - sizeDelta.Scaled(pivot);
  Vec2 rectMax = parentMin + anchorMax.Scaled(parentSize) + anchoredPosition +
                 sizeDelta.Scaled(Vec2{1, 1} - pivot);
  // With both anchors at one point this is sizeDelta; with anchors 0 and 1 it is the parent's size
  // plus sizeDelta.
  Vec2 ownSize = rectMax - rectMin;
  Vec2 pivotLocal = rectMin + pivot.Scaled(ownSize);
  Frame f;
  // Only the parent's scale moves the pivot; the element's own scale acts around it.
  f.pivot = parent.pivot + pivotLocal.Scaled(parent.scale);
  f.scale = parent.scale.Scaled(transform().localScale());
  f.size = ownSize;
  f.pivotFraction = pivot;
  return f;
}

void RectTransform::SafeParentRect(const Frame& parent, Vec2& parentMin, Vec2& parentSize) const {
  // In canvas units, then back into the parent's units; only the sides of
  // the parent that lie on the canvas's edges move in.
  const ScreenArea& screen = gameObject().scene().engine().screen;
  const Rect canvas = screen.CanvasRect();
  const Rect safe = screen.SafeRect();
  // A zero scale cannot be divided out below, so the parent's rectangle is left as it was.
  if (parent.scale.x == 0 || parent.scale.y == 0) return;
  Vec2 lo = parent.pivot + parentMin.Scaled(parent.scale);
  Vec2 hi = lo + parentSize.Scaled(parent.scale);
  constexpr float kOnEdge = 0.5f;
  // A left side at -540 with the safe area starting at -500 moves to -500, while one at -300 is
  // left alone; max and min only ever move a side inward.
  if (lo.x <= canvas.x + kOnEdge) lo.x = std::max(lo.x, safe.x);
  if (lo.y <= canvas.y + kOnEdge) lo.y = std::max(lo.y, safe.y);
  if (hi.x >= canvas.x + canvas.width - kOnEdge) hi.x = std::min(hi.x, safe.x + safe.width);
  if (hi.y >= canvas.y + canvas.height - kOnEdge) hi.y = std::min(hi.y, safe.y + safe.height);
  parentMin = {(lo.x - parent.pivot.x) / parent.scale.x, (lo.y - parent.pivot.y) / parent.scale.y};
  parentSize = {(hi.x - lo.x) / parent.scale.x, (hi.y - lo.y) / parent.scale.y};
}

bool RectTransform::screenHasSafeInsets() const {
  return gameObject().scene().engine().screen.safeArea != SafeInsets{};
}

Vec2 RectTransform::size() const {
  return Compute().size;
}

Rect RectTransform::WorldRect() const {
  Frame f = Compute();
  Vec2 worldSize = f.size.Scaled(f.scale);
  // The frame stores the pivot, so the corner lies the pivot's fraction of the scaled size below
  // and left of it.
  Vec2 min = f.pivot - f.pivotFraction.Scaled(worldSize);
  return {min.x, min.y, worldSize.x, worldSize.y};
}

Vec2 RectTransform::WorldPivot() const {
  return Compute().pivot;
}

Vec2 RectTransform::WorldScale() const {
  return Compute().scale;
}

}  // namespace engine
