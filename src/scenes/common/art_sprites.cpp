#include "scenes/common/art_sprites.h"

#include <string_view>
#include <utility>
#include <vector>

#include "art/sprites.h"
#include "engine/rect_transform.h"
#include "engine/render/sprite.h"

namespace scenes {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

/// The corners that keep their size when a panel or button is stretched:
/// the rounded corners and bevels of the interface plates. Pictures that are
/// never stretched keep no border.
engine::SpriteBorder NineSliceBorder(std::string_view name) {
  if (name == "ui/panel" || name == "ui/dialog") return {64, 64, 64, 64};
  if (name == "ui/toast") return {56, 56, 56, 56};
  if (name == "ui/progress/back") return {48, 48, 48, 48};
  if (name == "ui/progress/fill") return {44, 40, 44, 40};
  if (StartsWith(name, "ui/tab/")) return {48, 48, 48, 48};
  if (StartsWith(name, "ui/button/") && !StartsWith(name, "ui/button/round/")) {
    return {64, 64, 64, 64};
  }
  return {};
}

}  // namespace

void AddGeneratedSprites(engine::SpriteLibrary& library) {
  std::vector<art::SpriteRecipe> recipes = art::SpriteRecipes();
  std::vector<art::NamedImage> images = art::GenerateAllSprites();
  for (size_t i = 0; i < images.size(); ++i) {
    art::NamedImage& named = images[i];
    if (named.image.empty()) continue;
    float pixelsPerUnit = engine::kCanvasUnitsPerWorldUnit / named.canvasUnitsPerPixel;
    const engine::SpriteBorder border = NineSliceBorder(named.name);
    // Once uploaded, the texture is the only copy; the recipe draws the
    // picture again if a texture must be made anew.
    engine::PixelMaker remake;
    if (i < recipes.size() && recipes[i].name == named.name) {
      remake = [make = std::move(recipes[i].make)] {
        art::Image image = make();
        return std::move(image.pixels());
      };
    }
    library.Add(named.name, named.image.width(), named.image.height(),
                std::move(named.image.pixels()), std::move(remake), pixelsPerUnit, border);
  }
}

}  // namespace scenes
