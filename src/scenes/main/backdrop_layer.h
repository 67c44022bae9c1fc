#pragma once
// Draws a tree of canvas elements (the scrolling track: tile pictures, strips
// and level numbers) as one world graphic, so it lies behind the rocket, the
// shield and the obstacles instead of over them. The tree must not be under
// a Canvas, or the canvas pass would draw it a second time on top.
#include <vector>

#include "engine/render/world_graphic.h"

namespace engine {
class Graphic;
class Image;
}  // namespace engine

namespace scenes {

class BackdropLayer : public engine::WorldGraphic {
 public:
  BackdropLayer() { raycastTarget = false; }
  /// Tiles whose pictures are seamless top to bottom. When the lowest of them
  /// no longer reaches the screen's bottom edge (the screen-high home tile is
  /// recycled while its top is still in view), its picture is drawn again
  /// below it, so the sky never shows a hole.
  engine::Transform* tileRegion = nullptr;

  void Draw(engine::DrawContext& context) override;
  /// The opaque tile pictures, those drawn again below the lowest included:
  /// where they cover the screen the background is not filled under them.
  void AddOpaqueScreenRects(engine::DrawContext& context,
                            std::vector<engine::DrawContext::ScreenRect>& out) override;

 private:
  /// Calls `visit` with each active graphic of the tree, in drawing order.
  template <class Visit>
  void ForEachGraphic(engine::GameObject& object, Visit&& visit);
  /// Calls `visit` with the lowest tile's picture placed at each copy that
  /// fills the gap below it, if any.
  template <class Visit>
  void ForEachCopyBelowLowestTile(Visit&& visit);
};

}  // namespace scenes
