/*
 * Fits the element again after each frame's updates, so a resized parent or a newly set sprite
 * takes effect without any notification.
 */
#include "scenes/common/cover_parent.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/image.h"

namespace scenes {

void CoverParent::Awake() {
  rect_ = gameObject().GetComponent<engine::RectTransform>();
  Fit();
}

void CoverParent::LateUpdate() {
  Fit();
}

void CoverParent::Fit() {
  engine::GameObject* parent = gameObject().parent();
  auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect_ || !parentRect) return;
  if (image && !image->sprite) {
    rect_->StretchToParent();
    return;
  }
  const engine::Vec2 area = parentRect->size();
  // The larger ratio leaves no gap on either axis: a 1080 x 2400 parent gives max(1, 1.25), so the
  // picture becomes 1350 x 2400.
  const float scale = std::max(area.x / referenceSize.x, area.y / referenceSize.y);
  rect_->anchorMin = rect_->anchorMax = rect_->pivot = {0.5f, 0.5f};
  rect_->anchoredPosition = {0, 0};
  rect_->sizeDelta = referenceSize * scale;
}

}  // namespace scenes
