#include "scenes/common/art_sprites.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "art/sprites.h"
#include "engine/background_work.h"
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

/// Pictures a session may never show, or shows only on a menu or dialog:
/// made when first drawn, not ahead, so no picture waits in memory for a
/// screen that never comes (the pause panel, the challenge badges, the
/// results and fireworks, the sideways phone). The panel the splash's card
/// stands on and the characters, whose sizes the home screen's rocket takes
/// as it is built, are needed at start and made ahead.
bool ShownRarely(std::string_view name) {
  return StartsWith(name, "fireworks/") || name == "flash" || StartsWith(name, "ui/result/") ||
         StartsWith(name, "ui/continue/") || StartsWith(name, "ui/level/") || name == "ui/dialog" ||
         name == "ui/toast" || StartsWith(name, "ui/progress/") || StartsWith(name, "ui/tab/") ||
         name == "ui/turn_phone";
}

/// The track's pictures the home screen shows: its two tiles and the strips
/// at their edges.
bool ShownFirst(std::string_view name) {
  return name == "tile/0" || name == "tile/1" || name == "strip/0" || name == "strip/11";
}

/// Made ahead first: what the splash and the home screen show, the slowest
/// of it first.
int AheadRank(std::string_view name) {
  if (name == "title" || StartsWith(name, "ui/button/")) return 0;
  if (StartsWith(name, "splash/") || name == "ui/panel") return 1;
  if (name == "tile/0" || name == "strip/11" || StartsWith(name, "character/")) return 2;
  return 3;
}

engine::SheetPixels ToSheet(art::Image image) {
  const int w = image.width(), h = image.height();
  return {w, h, std::move(image.pixels())};
}

/// The recipe's banded drawing as rows of a sheet; none when it has none.
/// A making is prepared on its first band and let go after its last.
engine::SheetBands SheetBandsOf(const art::SpriteRecipe::Bands& bands) {
  if (!bands.start) return {};
  const int w = bands.width, h = bands.height;
  auto draw = std::make_shared<std::function<void(art::Image&)>>();
  return {w, h, bands.rowsPerBand,
          [w, h, start = bands.start, draw](std::vector<uint8_t>& rgba, int rowBegin, int rowEnd) {
            if (rowBegin == 0 || !*draw) *draw = start();
            art::Image image(w, h, std::move(rgba));
            image.SetRowWindow(rowBegin, rowEnd);
            (*draw)(image);
            rgba = std::move(image.pixels());
            if (rowEnd >= h) *draw = nullptr;
          }};
}

}  // namespace

void AddGeneratedSprites(engine::SpriteLibrary& library, engine::BackgroundWork* work) {
  std::vector<art::SpriteRecipe> recipes = art::SpriteRecipes();
  std::vector<size_t> order(recipes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return AheadRank(recipes[a].name) < AheadRank(recipes[b].name);
  });
  for (size_t i : order) {
    art::SpriteRecipe& recipe = recipes[i];
    const float pixelsPerUnit = engine::kCanvasUnitsPerWorldUnit / recipe.unitsPerPixel;
    const engine::SpriteBorder border = NineSliceBorder(recipe.name);
    auto make = std::make_shared<std::function<art::Image()>>(std::move(recipe.make));
    engine::SheetBands bands = SheetBandsOf(recipe.bands);
    engine::FirstPixels first = [make] { return ToSheet((*make)()); };
    engine::FirstReady ready;
    if (work && bands && !ShownFirst(recipe.name)) {
      // A track tile or strip of a later level: made on a worker while its
      // tile waits above the screen, like one whose pixels were let go, not
      // all of them at start-up, where they would wait in memory together.
      first = nullptr;
    } else if (work && !ShownRarely(recipe.name)) {
      auto job = work->Post<engine::SheetPixels>(first);
      first = [job] { return std::move(job->Take()); };
      ready = [job] { return job->ready(); };
    } else if (!work && bands) {
      // Without workers, a picture made in bands has no first pixels of its
      // own: a track tile placed above the screen is made a band per frame
      // while it waits there, like one whose pixels were let go.
      first = nullptr;
    }
    // Once uploaded, the texture is the only copy; the recipe draws the
    // picture again if a texture must be made anew.
    engine::PixelMaker remake = [make] { return std::move((*make)().pixels()); };
    library.AddLater(recipe.name, std::move(first), std::move(remake), pixelsPerUnit, border, work,
                     std::move(ready), std::move(bands));
  }
}

}  // namespace scenes
