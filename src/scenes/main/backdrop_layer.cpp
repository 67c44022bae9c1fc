/*
 * Drawing and opaque-area reporting both go through one helper that works out where the lowest
 * tile's picture must be repeated, so the two passes agree on the copies. Draw paints the copies
 * first and the tree over them, while the other pass reports the copies and then the tiles' own
 * pictures. The helper moves the real tile for each visit and puts it back at the end, so a
 * visitor must use the picture during the call and not keep it for later.
 */
#include "scenes/main/backdrop_layer.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/image.h"
#include "engine/transform.h"

namespace scenes {

// Parents before children and earlier siblings first, as a canvas draws.
template <class Visit>
void BackdropLayer::ForEachGraphic(engine::GameObject& object, Visit&& visit) {
  if (!object.activeInHierarchy()) return;
  for (const auto& b : object.behaviours()) {
    auto* g = dynamic_cast<engine::Graphic*>(b.get());
    // Only this component is passed over: the object's other graphics and its children are still
    // walked, unlike the inactive case above, which drops the whole subtree.
    if (!g || !g->isActiveAndEnabled() || dynamic_cast<engine::WorldGraphic*>(g)) continue;
    visit(*g);
  }
  for (engine::Transform* child : object.transform().children()) {
    ForEachGraphic(child->gameObject(), visit);
  }
}

template <class Visit>
void BackdropLayer::ForEachCopyBelowLowestTile(Visit&& visit) {
  if (!tileRegion) return;
  engine::RectTransform* lowest = nullptr;
  engine::Image* picture = nullptr;
  for (engine::Transform* child : tileRegion->children()) {
    engine::GameObject& tile = child->gameObject();
    auto* rect = tile.GetComponent<engine::RectTransform>();
    auto* image = tile.GetComponent<engine::Image>();
    if (!tile.activeInHierarchy() || !rect || !image || !image->isActiveAndEnabled()) continue;
    if (!lowest || rect->WorldRect().y < lowest->WorldRect().y) {
      lowest = rect;
      picture = image;
    }
  }
  if (!lowest) return;
  const float screenBottom = engine::RectTransform::CanvasRect().y;
  const float height = lowest->size().y;
  // A height of zero or less would never bring the tile down, and the loop below would not end.
  if (height <= 0 || lowest->WorldRect().y <= screenBottom) return;
  // The picture again one tile height lower, as often as the gap needs.
  const engine::Vec2 placed = lowest->anchoredPosition;
  // With the screen bottom at -960, the tile's lower edge at -700 and a height of 200, the copies
  // end at -900 and -1100, so two are visited.
  while (lowest->WorldRect().y > screenBottom) {
    lowest->anchoredPosition.y -= height;
    visit(*picture);
  }
  lowest->anchoredPosition = placed;
}

void BackdropLayer::Draw(engine::DrawContext& context) {
  ForEachCopyBelowLowestTile([&](engine::Image& picture) { picture.Draw(context); });
  for (engine::Transform* child : transform().children()) {
    ForEachGraphic(child->gameObject(), [&](engine::Graphic& g) { g.Draw(context); });
  }
}

void BackdropLayer::AddOpaqueScreenRects(engine::DrawContext& context,
                                         std::vector<engine::DrawContext::ScreenRect>& out) {
  engine::DrawContext::ScreenRect r;
  auto add = [&](engine::Image& picture) {
    if (picture.OpaqueScreenRect(context, r)) out.push_back(r);
  };
  ForEachCopyBelowLowestTile(add);
  // Only the tiles' own pictures can cover the screen; what lies on them
  // (strips, level numbers) is within their bounds.
  if (!tileRegion) return;
  for (engine::Transform* child : tileRegion->children()) {
    auto* picture = child->gameObject().GetComponent<engine::Image>();
    if (picture && picture->isActiveAndEnabled()) add(*picture);
  }
}

}  // namespace scenes
