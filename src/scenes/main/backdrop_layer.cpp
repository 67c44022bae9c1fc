#include "scenes/main/backdrop_layer.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/image.h"
#include "engine/transform.h"

namespace scenes {

void BackdropLayer::Draw(engine::DrawContext& context) {
  FillBelowLowestTile(context);
  for (engine::Transform* child : transform().children()) DrawTree(child->gameObject(), context);
}

// Parents before children and earlier siblings first, as a canvas draws.
void BackdropLayer::DrawTree(engine::GameObject& object, engine::DrawContext& context) {
  if (!object.activeInHierarchy()) return;
  for (const auto& b : object.behaviours()) {
    auto* g = dynamic_cast<engine::Graphic*>(b.get());
    if (!g || !g->isActiveAndEnabled() || dynamic_cast<engine::WorldGraphic*>(g)) continue;
    g->Draw(context);
  }
  for (engine::Transform* child : object.transform().children()) {
    DrawTree(child->gameObject(), context);
  }
}

void BackdropLayer::FillBelowLowestTile(engine::DrawContext& context) {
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
  if (height <= 0 || lowest->WorldRect().y <= screenBottom) return;
  // Draw the picture again one tile height lower, as often as the gap needs.
  const engine::Vec2 placed = lowest->anchoredPosition;
  while (lowest->WorldRect().y > screenBottom) {
    lowest->anchoredPosition.y -= height;
    picture->Draw(context);
  }
  lowest->anchoredPosition = placed;
}

}  // namespace scenes
