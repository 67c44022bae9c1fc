// Pictures made a band of rows at a time: their size is known before any
// pixel is made, each call made ahead draws one more band, and the pixels
// they end with are those of the whole recipe, however far the bands got.
#include <gtest/gtest.h>

#include <sched.h>

#include <memory>
#include <vector>

#include "engine/background_work.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace engine;
using render_test::Near;

namespace {

constexpr int kW = 100, kH = 100, kRowsPerBand = 30;

uint8_t Red(int x) {
  return static_cast<uint8_t>(x * 2);
}
uint8_t Green(int y) {
  return static_cast<uint8_t>(y * 2 + 20);
}

/// A sheet whose pixels shade across and down, with counts of how they were made.
struct Banded {
  int rowCalls = 0;
  int remade = 0;
  std::vector<std::pair<int, int>> bands;
  std::shared_ptr<Sprite> sprite;

  static void DrawRows(std::vector<uint8_t>& rgba, int rowBegin, int rowEnd) {
    for (int y = rowBegin; y < rowEnd; ++y) {
      for (int x = 0; x < kW; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
        p[0] = Red(x);
        p[1] = Green(y);
        p[2] = 77;
        p[3] = 255;
      }
    }
  }
  static std::vector<uint8_t> Whole() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4, 0);
    DrawRows(rgba, 0, kH);
    return rgba;
  }

  explicit Banded(SpriteLibrary& library, BackgroundWork* work = nullptr) {
    SheetBands steps{kW, kH, kRowsPerBand,
                     [this](std::vector<uint8_t>& rgba, int rowBegin, int rowEnd) {
                       ++rowCalls;
                       bands.emplace_back(rowBegin, rowEnd);
                       DrawRows(rgba, rowBegin, rowEnd);
                     }};
    sprite = library.AddLater(
        "banded", nullptr,
        [this] {
          ++remade;
          return Whole();
        },
        100.0f, {}, work, {}, std::move(steps));
  }
  const SpriteSheet& sheet() const { return sprite->sheet(); }
};

constexpr size_t kBytes = static_cast<size_t>(kW) * kH * 4;

TEST(SheetBands, BandsMadeAheadEndAsTheWholePicture) {
  SpriteLibrary library;
  Banded b(library);
  // Measured without a pixel being made.
  EXPECT_EQ(b.sprite->region().width, kW);
  EXPECT_EQ(b.sprite->worldSize().y, 1.0f);
  EXPECT_EQ(b.rowCalls + b.remade, 0);
  EXPECT_EQ(library.HeldPixelBytes(), 0u);

  // The first call only asks; then a band per call, the last one cut at
  // the bottom; held while under way.
  b.sheet().MakeAgainAhead();
  EXPECT_EQ(b.rowCalls, 0);
  EXPECT_EQ(library.HeldPixelBytes(), 0u);
  b.sheet().MakeAgainAhead();
  EXPECT_EQ(b.sheet().rowsMadeAhead(), kRowsPerBand);
  EXPECT_EQ(library.HeldPixelBytes(), kBytes);
  for (int i = 0; i < 3; ++i) b.sheet().MakeAgainAhead();
  EXPECT_EQ(b.sheet().rowsMadeAhead(), 0);  // all made: they are the pixels now
  const std::vector<std::pair<int, int>> bands{{0, 30}, {30, 60}, {60, 90}, {90, 100}};
  EXPECT_EQ(b.bands, bands);
  // Made, nothing more is made ahead, and taking them makes nothing.
  b.sheet().MakeAgainAhead();
  EXPECT_EQ(b.rowCalls, 4);
  EXPECT_EQ(b.sheet().pixels(), Banded::Whole());
  EXPECT_EQ(b.remade, 0);
  EXPECT_EQ(b.rowCalls, 4);
}

// A worker sharing the frame's only core runs only in the time the frames
// leave: there the bands are drawn on the calling thread, a band a call;
// with a core of its own, the worker makes the picture whole.
TEST(SheetBands, OnOneCoreABandIsMadeACallInsteadOfOnTheWorker) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  for (const bool oneCore : {true, false}) {
    SCOPED_TRACE(oneCore ? "one core" : "several cores");
    if (oneCore) {
      cpu_set_t one;
      CPU_ZERO(&one);
      for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
          CPU_SET(cpu, &one);
          break;
        }
      }
      ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    } else if (CPU_COUNT(&all) < 2) {
      continue;  // the machine itself has one core
    }
    BackgroundWork work(1);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(work.runsBeside(), !oneCore);
    SpriteLibrary library;
    Banded b(library, &work);
    for (int i = 0; i < 5; ++i) b.sheet().MakeAgainAhead();
    work.WaitIdle();
    EXPECT_EQ(b.sheet().pixels(), Banded::Whole());
    if (oneCore) {
      EXPECT_EQ(b.rowCalls, 4);
      EXPECT_EQ(b.remade, 0);
    } else {
      EXPECT_EQ(b.rowCalls, 0);
      EXPECT_EQ(b.remade, 1);
    }
  }
}

TEST(SheetBands, PixelsAskedForMidwayAreFinishedOrDroppedWhole) {
  SpriteLibrary library;
  Banded b(library);
  // Asked for after one band, the rest is drawn at once and nothing twice.
  b.sheet().MakeAgainAhead();
  b.sheet().MakeAgainAhead();
  EXPECT_EQ(b.sheet().pixels(), Banded::Whole());
  const std::vector<std::pair<int, int>> bands{{0, 30}, {30, 100}};
  EXPECT_EQ(b.bands, bands);
  EXPECT_EQ(b.remade, 0);

  // Let go midway, the bands start again from the top.
  ASSERT_TRUE(b.sheet().ReleasePixels());
  for (int i = 0; i < 3; ++i) b.sheet().MakeAgainAhead();
  EXPECT_EQ(b.sheet().rowsMadeAhead(), 2 * kRowsPerBand);
  ASSERT_TRUE(b.sheet().ReleasePixels());
  EXPECT_EQ(b.sheet().heldBytes(), 0u);
  EXPECT_EQ(b.sheet().rowsMadeAhead(), 0);
  b.sheet().MakeAgainAhead();
  b.sheet().MakeAgainAhead();
  EXPECT_EQ(b.bands.back(), (std::pair<int, int>{0, 30}));

  // Bands left waiting count as held: two idle sweeps let them go.
  EXPECT_EQ(library.ReleaseIdlePixels(), 0u);
  EXPECT_EQ(library.ReleaseIdlePixels(), kBytes);
  EXPECT_EQ(library.HeldPixelBytes(), 0u);
  // Never made ahead, the pixels come from the whole recipe, the same bytes.
  EXPECT_EQ(b.sheet().pixels(), Banded::Whole());
  EXPECT_EQ(b.remade, 1);
}

class SheetBandsDrawn : public render_test::RenderFixture {};

// Waiting above the screen, the picture is made a band a frame from the
// frame after it is placed there, with nothing uploaded; it comes in drawn
// as the recipe draws it, with nothing made on that frame; and while it is
// still drawn out of sight it keeps its texture, however long it waits.
TEST_F(SheetBandsDrawn, APictureOutOfSightIsMadeABandAFrameAndKeepsItsTexture) {
  Banded b(renderer->sprites());
  GameObject* tile = nullptr;
  Load([&](Scene& s) {
    tile = s.CreateObject("Tile");
    tile->AddComponent<SpriteRenderer>()->sprite = b.sprite;
    tile->transform().SetLocalPosition({0, 12});  // above the top of the screen
  });
  const int64_t uploads = renderer->stats().textureUploads;
  Frames(1);
  EXPECT_EQ(b.rowCalls, 0);
  Frames(2);
  EXPECT_EQ(b.rowCalls, 2);
  Frames(5);
  EXPECT_EQ(b.rowCalls, 4);
  EXPECT_EQ(renderer->stats().textureUploads, uploads);

  tile->transform().SetLocalPosition({0, 0});
  Frames(1);
  EXPECT_EQ(renderer->stats().textureUploads, uploads + 1);
  EXPECT_EQ(b.rowCalls, 4);
  EXPECT_EQ(b.remade, 0);
  // The middle of the picture at the middle of the screen.
  const Rgba8 shown = Pixel(270, 480);
  EXPECT_TRUE(Near(shown, Red(kW / 2), Green(kH / 2), 77, 6));

  tile->transform().SetLocalPosition({0, 12});
  Frames(800);  // longer than an unused texture is kept
  tile->transform().SetLocalPosition({0, 0});
  Frames(1);
  EXPECT_EQ(renderer->stats().textureUploads, uploads + 1);
  EXPECT_EQ(b.rowCalls + b.remade, 4);
  EXPECT_EQ(Pixel(270, 480), shown);
}

}  // namespace
