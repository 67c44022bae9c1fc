// With background workers, start-up makes ahead what the first screens show,
// not the track art of every level: a later level's tile or strip waits
// unmade (its size known) until it is wanted ahead, then comes from a
// worker with the very bytes its recipe draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/sprites.h"
#include "engine/background_work.h"
#include "engine/render/sprite.h"
#include "scenes/common/art_sprites.h"

namespace {

std::vector<uint8_t> RecipeBytes(const std::string& name) {
  for (art::SpriteRecipe& recipe : art::SpriteRecipes()) {
    if (recipe.name == name) return std::move(recipe.make().pixels());
  }
  return {};
}

TEST(ArtMadeAhead, StartUpMakesTheHomeTrackAheadAndLaterTilesWhenWanted) {
  engine::BackgroundWork work(2);
  engine::SpriteLibrary library;
  scenes::AddGeneratedSprites(library, &work);
  work.WaitIdle();

  // What the splash and home show is made and waiting to be taken (the
  // splash's first card stands on the panel).
  for (const char* name : {"tile/0", "tile/1", "strip/0", "strip/11", "title", "ui/panel"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(library.Get(name)->sheet().madeAheadPending());
  }
  // Nothing is held for the later levels' track, yet their sizes are known.
  constexpr const char* kLater[] = {"tile/2", "tile/10", "strip/5"};
  for (const char* name : kLater) {
    SCOPED_TRACE(name);
    const engine::SpriteSheet& sheet = library.Get(name)->sheet();
    EXPECT_GT(sheet.width(), 0);
    EXPECT_GT(sheet.height(), 0);
    // Asking the size of a picture made at start-up would have taken it.
    EXPECT_EQ(sheet.heldBytes(), 0u);
  }
  // Pictures made ahead and not taken are let go on the second idle sweep:
  // there is nothing of the later levels' track to let go.
  library.ReleaseIdlePixels();
  for (const char* name : kLater) {
    SCOPED_TRACE(name);
    EXPECT_EQ(library.Get(name)->sheet().ReleaseIdlePixels(), 0u);
  }
  EXPECT_GT(library.Get("title")->sheet().ReleaseIdlePixels(), 0u);
  // Wanted ahead, one comes from a worker, the same bytes as its recipe.
  const engine::SpriteSheet& later = library.Get("tile/2")->sheet();
  later.MakeAgainAhead();
  work.WaitIdle();
  EXPECT_FALSE(later.madeAheadPending());
  EXPECT_EQ(later.pixels(), RecipeBytes("tile/2"));
}

}  // namespace
