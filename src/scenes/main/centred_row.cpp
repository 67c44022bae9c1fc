/*
 * Each frame counts the active children, then walks them in sibling order and sets only their x,
 * so the row closes up again whenever one is hidden or shown.
 */
#include "scenes/main/centred_row.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/transform.h"

namespace scenes {

void CentredRow::LateUpdate() {
  const auto& children = transform().children();
  int shown = 0;
  for (engine::Transform* child : children) shown += child->gameObject().activeSelf();
  // Three shown at spacing 250 start at -250, two at -125, and one at 0.
  float x = -spacing * static_cast<float>(shown - 1) / 2;
  for (engine::Transform* child : children) {
    if (!child->gameObject().activeSelf()) continue;
    if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition.x = x;
    }
    x += spacing;
  }
}

}  // namespace scenes
