/*
 * Feeds every generated, non-empty image into the sprite library, moving its pixels out.
 */
#include "scenes/gallery/art_sprites.h"

#include "art/sprites.h"
#include "engine/rect_transform.h"
#include "engine/render/sprite.h"

namespace scenes {

void AddGeneratedSprites(engine::SpriteLibrary& library) {
  for (art::NamedImage& named : art::GenerateAllSprites()) {
    if (named.image.empty()) continue;
    // At 100 canvas units per world unit and 2 per pixel, this gives 50.
    float pixelsPerUnit = engine::kCanvasUnitsPerWorldUnit / named.canvasUnitsPerPixel;
    library.Add(named.name, named.image.width(), named.image.height(),
                std::move(named.image.pixels()), pixelsPerUnit);
  }
}

}  // namespace scenes
