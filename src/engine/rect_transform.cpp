/*
 * Lays out a canvas element by recursing through its parents up to the canvas root on each query;
 * nothing is cached, so results follow the current anchors and scales at a cost that grows with
 * depth.
 */
#include "engine/rect_transform.h"

#include "engine/game_object.h"

namespace engine {

RectTransform::Frame RectTransform::Compute() const {
  Frame parent;
  GameObject* p = gameObject().parent();
  RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
  // A parent without a RectTransform ends the walk: the element is then laid out against the whole
  // canvas, even if a grandparent has one.
  if (prt) {
    parent = prt->Compute();
  } else {
    // The canvas root: a canvas-sized rectangle whose pivot is the centre.
    parent = {{0, 0}, {1, 1}, {kCanvasWidth, kCanvasHeight}, {0.5f, 0.5f}};
  }
  // In the parent's own units, relative to the parent's pivot.
  Vec2 parentMin = -parent.pivotFraction.Scaled(parent.size);
  Vec2 rectMin =
      parentMin + anchorMin.Scaled(parent.size) + anchoredPosition - sizeDelta.Scaled(pivot);
  Vec2 rectMax = parentMin + anchorMax.Scaled(parent.size) + anchoredPosition +
                 sizeDelta.Scaled(Vec2{1, 1} - pivot);
  Vec2 ownSize = rectMax - rectMin;
  Vec2 pivotLocal = rectMin + pivot.Scaled(ownSize);
  Frame f;
  // Only the parent's scale moves the pivot; the element's own scale goes into f.scale, so it
  // grows around a pivot that stays put.
  f.pivot = parent.pivot + pivotLocal.Scaled(parent.scale);
  f.scale = parent.scale.Scaled(transform().localScale());
  f.size = ownSize;
  f.pivotFraction = pivot;
  return f;
}

Vec2 RectTransform::size() const {
  return Compute().size;
}

Rect RectTransform::WorldRect() const {
  Frame f = Compute();
  Vec2 worldSize = f.size.Scaled(f.scale);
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
