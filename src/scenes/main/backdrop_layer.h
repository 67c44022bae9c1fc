#pragma once
// Draws a tree of canvas elements (the scrolling track: tile pictures, strips
// and level numbers) as one world graphic, so it lies behind the rocket, the
// shield and the obstacles instead of over them. The tree must not be under
// a Canvas, or the canvas pass would draw it a second time on top.
#include "engine/render/world_graphic.h"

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

 private:
  void DrawTree(engine::GameObject& object, engine::DrawContext& context);
  void FillBelowLowestTile(engine::DrawContext& context);
};

}  // namespace scenes
