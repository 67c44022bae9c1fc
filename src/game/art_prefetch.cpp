/*
 * Passes the sprites a coming screen will need to the renderer while that screen is still hidden.
 * Home tiles are asked for through the tile itself, whole screens by collecting their images and
 * dropping those that would stay hidden. The Challenge entry point reuses the restart one for the
 * tiles and adds its own screens. No request is remembered here, so the owner repeats the calls
 * each frame.
 */
#include "game/art_prefetch.h"

#include "engine/game_object.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "game/main_controller_shared.h"
#include "track/back_item.h"

using namespace main_controller_detail;

namespace {

/// Whether `image` shows when `root`, an ancestor, is made active: what is
/// switched off under it (the title, shown on the first home screen only)
/// stays off.
bool ShownWith(const engine::Image& image, const engine::GameObject& root) {
  if (!image.enabled() || !image.sprite) return false;
  // The walk stops before the root, whose own flag is about to change: an image sitting on the
  // root passes, one below a switched-off title does not.
  for (const engine::GameObject* o = &image.gameObject(); o && o != &root; o = o->parent()) {
    if (!o->activeSelf()) return false;
  }
  return true;
}

}  // namespace

void ArtPrefetch::KeepRestartArtReady(engine::Renderer& renderer, const BackItem* homeTile,
                                      bool classic, engine::GameObject* homeScreen,
                                      engine::GameObject* gameOverPlate) {
  if (homeTile) {
    homeTile->KeepArtReady(renderer, kHomeColor, kHomeStrip);
    homeTile->KeepArtReady(renderer, kFirstLevelColor, 0);
  }
  if (classic) {
    KeepImagesReady(renderer, homeScreen);
    KeepImagesReady(renderer, gameOverPlate);
  }
}

void ArtPrefetch::KeepChallengeEndReady(engine::Renderer& renderer, const BackItem* homeTile,
                                        engine::GameObject* homeScreen, engine::GameObject* title,
                                        engine::GameObject* results,
                                        const std::shared_ptr<engine::Sprite>& passed,
                                        const std::shared_ptr<engine::Sprite>& passedBackground) {
  // False and the null screens limit this call to the home tiles.
  KeepRestartArtReady(renderer, homeTile, false, nullptr, nullptr);
  KeepImagesReady(renderer, homeScreen);
  // While the title is switched off, the walk from the home screen skips its pictures, so it is
  // also walked as a root of its own.
  KeepImagesReady(renderer, title);
  KeepImagesReady(renderer, results);
  renderer.ShowSoon(passed);
  renderer.ShowSoon(passedBackground);
}

void ArtPrefetch::KeepImagesReady(engine::Renderer& renderer, engine::GameObject* root) {
  if (!root) return;
  // The buffer is a member so that its capacity is reused from frame to frame.
  homeImages_.clear();
  root->GetComponentsInChildren<engine::Image>(homeImages_, true);
  for (engine::Image* image : homeImages_) {
    if (ShownWith(*image, *root)) renderer.ShowSoon(image->sprite);
  }
}
