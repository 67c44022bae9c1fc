// The scrolling track: a screen-filling element (not on a canvas, drawn behind
// the world by a BackdropLayer) with the track region along its bottom edge
// and the tile template the controller builds its three tiles from.
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "scenes/main/backdrop_layer.h"
#include "scenes/main/main_build.h"
#include "track/back_item.h"

namespace scenes::main_scene {

namespace {

constexpr int kTilePictures = 11;
constexpr int kStripPictures = 12;

struct TilePictures {
  engine::SpriteLibrary* library = nullptr;
  BackItem::Sprites tiles;
  BackItem::Sprites strips;
};

engine::GameObject* BuildTile(const TilePictures& pictures, engine::Scene& scene,
                              engine::GameObject* parent) {
  const ui::Builder ui{scene, *pictures.library};
  engine::GameObject* tile = scene.CreateObject("Back", parent);
  auto* rect = tile->AddComponent<engine::RectTransform>();
  // Anchored by its bottom edge, centred: anchored y 0 starts at the screen bottom.
  rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
  rect->pivot = {0.5f, 0.0f};
  tile->AddComponent<engine::Image>()->raycastTarget = false;
  auto* back = tile->AddComponent<BackItem>();

  // The band along the lower edge where the colour of the tile below reaches up.
  engine::GameObject* strip = scene.CreateObject("Strip", tile);
  auto* stripRect = strip->AddComponent<engine::RectTransform>();
  stripRect->anchorMin = stripRect->anchorMax = {0.5f, 0.0f};
  stripRect->pivot = {0.5f, 0.0f};
  back->bottomImage = strip->AddComponent<engine::Image>();
  back->bottomImage->raycastTarget = false;

  // The level number, large and faint, low on the tile's left.
  back->levelText =
      ui.Label(tile, "Level", {0, 0}, {300, 160}, "", 120, engine::TextAnchor::kMiddleLeft);
  auto* labelRect = back->levelText->gameObject().GetComponent<engine::RectTransform>();
  labelRect->anchorMin = labelRect->anchorMax = {0.0f, 0.0f};
  labelRect->pivot = {0.0f, 0.0f};
  labelRect->anchoredPosition = {60, 110};
  back->levelText->color = engine::Color::White().WithAlpha(0.35f);

  back->backSprites = pictures.tiles;
  back->botSprites = pictures.strips;
  return tile;
}

}  // namespace

void BuildTrack(Build& b) {
  engine::GameObject* screen = b.scene.CreateObject("Track");
  auto* screenRect = screen->AddComponent<engine::RectTransform>();
  // The whole screen: on a tall one the track reaches the real top edge.
  screenRect->StretchToParent();
  auto* backdrop = screen->AddComponent<BackdropLayer>();
  backdrop->sortingOrder = kTrackLayer;

  engine::GameObject* region = b.scene.CreateObject("BackRegion", screen);
  auto* regionRect = region->AddComponent<engine::RectTransform>();
  regionRect->anchorMin = {0, 0};
  regionRect->anchorMax = {1, 0};
  regionRect->sizeDelta = {0, 0};
  regionRect->pivot = {0.5f, 0};

  backdrop->tileRegion = &region->transform();
  b.mc->backRegion = &region->transform();
  // The template outlives the build: it keeps its pictures itself.
  auto pictures = std::make_shared<TilePictures>();
  pictures->library = &b.ui.sprites;
  pictures->tiles = b.Sprites("tile/", kTilePictures);
  pictures->strips = b.Sprites("strip/", kStripPictures);
  b.mc->backPrefab = [pictures](engine::Scene& scene, engine::GameObject* parent) {
    return BuildTile(*pictures, scene, parent);
  };
}

}  // namespace scenes::main_scene
