#pragma once
// Draws a sprite in the world at its object's position, rotation and scale,
// the sprite's pivot on the object's position.
#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/world_graphic.h"

namespace engine {

class SpriteRenderer : public WorldGraphic {
 public:
  std::shared_ptr<Sprite> sprite;
  bool flipX = false;
  bool flipY = false;

  /// The sprite's rectangle in world units (unrotated), or an empty rect.
  Rect WorldBounds() const;
  void Draw(DrawContext& context) override;
  void AddOpaqueScreenRects(DrawContext& context,
                            std::vector<DrawContext::ScreenRect>& out) override;

 private:
  struct Placement {
    DrawContext::ScreenRect dst;
    Vec2 pivotPx;
    bool flipX, flipY;
  };
  Placement PlaceOnScreen(const DrawContext& context) const;
};

}  // namespace engine
