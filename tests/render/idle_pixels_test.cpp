// Pictures held on the CPU and not asked for (made ahead for a screen that
// has not come, measured and never drawn) are let go after two sweeps, keep
// their size, and come back the same when they are drawn after all.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace engine;
using render_test::Near;
using render_test::SolidPixels;

namespace {

constexpr size_t kSquareBytes = 100 * 100 * 4;

/// A sheet of the library that counts how often its pixels are made.
struct Counted {
  int made = 0;
  int remade = 0;
  std::shared_ptr<Sprite> sprite;
};

void AddCounted(SpriteLibrary& library, const char* name, Counted& c, bool* ready) {
  FirstReady isReady;
  if (ready) isReady = [ready] { return *ready; };
  c.sprite = library.AddLater(
      name,
      [&c] {
        ++c.made;
        return SheetPixels{100, 100, SolidPixels(100, 100, 0, 0, 255)};
      },
      [&c] {
        ++c.remade;
        return SolidPixels(100, 100, 0, 0, 255);
      },
      100.0f, {}, nullptr, std::move(isReady));
}

TEST(IdlePixels, HeldPixelsGoAfterTwoIdleSweepsAndComeBackTheSame) {
  SpriteLibrary library;
  bool madeAhead = true, stillOnAWorker = false;
  Counted ahead, measured, waiting;
  AddCounted(library, "ahead", ahead, &madeAhead);
  AddCounted(library, "measured", measured, nullptr);
  AddCounted(library, "waiting", waiting, &stillOnAWorker);
  library.Add("no recipe", 100, 100, SolidPixels(100, 100, 255, 0, 0));
  EXPECT_EQ(measured.sprite->region().width, 100);  // takes its first pixels
  EXPECT_EQ(library.HeldPixelBytes(), 2 * kSquareBytes);

  // The first sweep only notes what is held.
  EXPECT_EQ(library.ReleaseIdlePixels(), 0u);
  // Asked for in between, a picture starts its wait again.
  EXPECT_EQ(measured.sprite->sheet().pixels().size(), kSquareBytes);
  // The one made ahead is taken to learn its size and let go; the measured
  // one goes a sweep later; a picture with no recipe stays.
  EXPECT_EQ(library.ReleaseIdlePixels(), kSquareBytes);
  EXPECT_EQ(ahead.made, 1);
  EXPECT_EQ(ahead.sprite->region().width, 100);
  EXPECT_EQ(measured.sprite->sheet().heldBytes(), kSquareBytes);
  EXPECT_EQ(library.ReleaseIdlePixels(), kSquareBytes);
  EXPECT_EQ(library.HeldPixelBytes(), kSquareBytes);  // the one without a recipe

  // Pixels still being made are neither waited for nor made here.
  EXPECT_EQ(waiting.made, 0);
  // Let go, a picture is drawn again by its recipe, the same bytes.
  EXPECT_EQ(ahead.sprite->sheet().pixels(), SolidPixels(100, 100, 0, 0, 255));
  EXPECT_EQ(ahead.remade, 1);
  EXPECT_EQ(measured.sprite->sheet().pixels(), SolidPixels(100, 100, 0, 0, 255));
  EXPECT_EQ(measured.remade, 1);
}

class IdlePixelsDrawn : public render_test::RenderFixture {};

// The renderer sweeps by itself while it draws: a picture measured when its
// screen was built and shown only much later is not held meanwhile, and is
// drawn as it would have been.
TEST_F(IdlePixelsDrawn, APictureShownLateIsNotHeldMeanwhile) {
  Counted late;
  AddCounted(renderer->sprites(), "late", late, nullptr);
  EXPECT_EQ(late.sprite->worldSize().x, 1.0f);
  GameObject* shown = nullptr;
  Load([&](Scene& s) {
    shown = s.CreateObject("Late");
    shown->AddComponent<SpriteRenderer>()->sprite = late.sprite;
    shown->SetActive(false);
  });
  Frames(1200);
  EXPECT_EQ(renderer->sprites().HeldPixelBytes(), 0u);

  shown->SetActive(true);
  Frames(1);
  EXPECT_EQ(late.made, 1);
  EXPECT_EQ(late.remade, 1);
  EXPECT_TRUE(Near(Pixel(270, 480), 0, 0, 255));
}

// A picture whose texture was let go leaves it as a spare: the next opaque
// picture of its size is written into it and shows its own pixels, and a
// spare nobody asks for is let go in turn.
TEST_F(IdlePixelsDrawn, ALetGoOpaqueTextureIsUsedAgainForThePictureOfItsSize) {
  auto solid = [&](const char* name, uint8_t r, uint8_t g, uint8_t b) {
    return renderer->sprites().AddLater(
        name,
        [=] {
          return SheetPixels{100, 100, SolidPixels(100, 100, r, g, b)};
        },
        [=] { return SolidPixels(100, 100, r, g, b); }, 100.0f, {}, nullptr, nullptr);
  };
  const std::shared_ptr<Sprite> red = solid("red", 255, 0, 0);
  const std::shared_ptr<Sprite> green = solid("green", 0, 255, 0);
  GameObject *first = nullptr, *second = nullptr;
  Load([&](Scene& s) {
    first = s.CreateObject("First");
    first->AddComponent<SpriteRenderer>()->sprite = red;
    second = s.CreateObject("Second");
    second->AddComponent<SpriteRenderer>()->sprite = green;
    second->SetActive(false);
  });
  Frames(2);
  EXPECT_TRUE(Near(Pixel(270, 480), 255, 0, 0));

  // Not drawn for long, the red picture lets its texture go (and every copy
  // made of it): the texture is kept as a spare.
  first->SetActive(false);
  Frames(800);
  EXPECT_EQ(renderer->stats().textureBytes, static_cast<int64_t>(kSquareBytes));
  second->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Near(Pixel(270, 480), 0, 255, 0));
  EXPECT_EQ(renderer->stats().textureBytes, static_cast<int64_t>(kSquareBytes));

  // A spare is not kept for ever.
  second->SetActive(false);
  Frames(1600);
  EXPECT_EQ(renderer->stats().textureBytes, 0);
}

}  // namespace
