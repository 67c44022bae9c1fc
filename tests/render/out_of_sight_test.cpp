// Copies that cannot reach the screen are skipped, and a picture whose
// texture was let go is made again ahead while it waits out of sight.
#include <SDL.h>

#include <thread>
#include <vector>

#include "engine/background_work.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace engine;
using render_test::Near;
using render_test::SolidPixels;

namespace {

class OutOfSightTest : public render_test::RenderFixture {};

constexpr int kWidth = 64, kHeight = 48;

struct Surface {
  Surface() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    std::vector<uint8_t> white = SolidPixels(20, 12, 255, 255, 255);
    texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 20, 12);
    SDL_UpdateTexture(texture, nullptr, white.data(), 20 * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  ~Surface() {
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  /// Whether SDL's own copy to `dst` left every pixel of the surface clear.
  bool CopyLeavesItClear(const DrawContext::ScreenRect& dst, float angle, Vec2 pivot) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    const SDL_FPoint centre{pivot.x, pivot.y};
    SDL_RenderCopyExF(sdl, texture, nullptr, &d, angle, &centre, SDL_FLIP_NONE);
    SDL_RenderFlush(sdl);
    const auto* px = static_cast<const uint32_t*>(surface->pixels);
    for (int i = 0; i < kWidth * kHeight; ++i) {
      if (px[i] != 0) return false;
    }
    return true;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Texture* texture = nullptr;
};

}  // namespace

// Every copy judged out of sight really draws nothing through SDL, whatever
// its size, turn and pivot, right up to the edges; and the judgement is not
// so timid that it skips nothing near them.
TEST(CopyMissesArea, SkipsOnlyCopiesThatDrawNothing) {
  Surface s;
  struct Shape {
    float w, h;
  };
  const Shape shapes[] = {{20, 12}, {7.5f, 3.25f}, {60, 2}};
  const float angles[] = {0, 30, 90, 145, -60};
  int skipped = 0, tested = 0;
  auto check = [&](float x, float y) {
    for (const Shape& shape : shapes) {
      for (float angle : angles) {
        for (Vec2 pivot : {Vec2{shape.w / 2, shape.h / 2}, Vec2{0, 0}, Vec2{shape.w, -4}}) {
          const DrawContext::ScreenRect dst{x, y, shape.w, shape.h};
          ++tested;
          if (!CopyMissesArea(dst, angle, pivot, 0, 0, kWidth, kHeight)) continue;
          ++skipped;
          ASSERT_TRUE(s.CopyLeavesItClear(dst, angle, pivot))
              << "x " << x << " y " << y << " size " << shape.w << "x" << shape.h << " angle "
              << angle << " pivot " << pivot.x << "," << pivot.y;
        }
      }
    }
  };
  for (float x = -70; x <= 80; x += 0.75f) {
    for (float y : {-40.0f, -12.6f, -3.5f, 20.0f, 46.5f, 48.25f, 60.0f}) check(x, y);
  }
  for (float y = -70; y <= 65; y += 0.75f) {
    for (float x : {-21.0f, -0.5f, 30.0f, 63.5f, 65.0f}) check(x, y);
  }
  EXPECT_GT(skipped, tested / 4);
  // Just past each edge, by the margin, an unturned copy is skipped.
  EXPECT_TRUE(CopyMissesArea({-21, 5, 20, 12}, 0, {}, 0, 0, kWidth, kHeight));
  EXPECT_TRUE(CopyMissesArea({65, 5, 20, 12}, 0, {}, 0, 0, kWidth, kHeight));
  EXPECT_TRUE(CopyMissesArea({5, -13, 20, 12}, 0, {}, 0, 0, kWidth, kHeight));
  EXPECT_TRUE(CopyMissesArea({5, 49, 20, 12}, 0, {}, 0, 0, kWidth, kHeight));
  EXPECT_FALSE(CopyMissesArea({-19.5f, 5, 20, 12}, 0, {}, 0, 0, kWidth, kHeight));
}

// A picture no longer drawn for long enough gives its texture back; drawn
// again out of sight (a track tile placed above the screen), its pixels are
// made again on a worker, once, and it looks the same when it comes back.
TEST_F(OutOfSightTest, APictureLetGoIsMadeAgainAheadAndDrawsTheSame) {
  BackgroundWork work(1);
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> remade{0};
  std::atomic<bool> remadeOnWorker{false};
  SpriteLibrary library;
  auto picture = library.AddLater(
      "tile",
      [] {
        return SheetPixels{100, 100, SolidPixels(100, 100, 200, 40, 90)};
      },
      [&] {
        ++remade;
        remadeOnWorker = std::this_thread::get_id() != mainThread;
        return SolidPixels(100, 100, 200, 40, 90);
      },
      100.0f, {}, &work);
  GameObject* tile = nullptr;
  Load([&](Scene& s) {
    tile = s.CreateObject("Tile");
    tile->AddComponent<SpriteRenderer>()->sprite = picture;
  });
  Frames(2);
  const Rgba8 shown = Pixel(270, 480);
  EXPECT_TRUE(Near(shown, 200, 40, 90));
  const int64_t uploads = renderer->stats().textureUploads;

  tile->SetActive(false);
  Frames(800);
  tile->SetActive(true);
  tile->transform().SetLocalPosition({0, 12});  // above the top of the screen
  Frames(20);
  work.WaitIdle();
  EXPECT_EQ(remade.load(), 1);
  EXPECT_TRUE(remadeOnWorker.load());
  EXPECT_EQ(renderer->stats().textureUploads, uploads);  // nothing uploaded out of sight

  tile->transform().SetLocalPosition({0, 0});
  Frames(1);
  EXPECT_EQ(Pixel(270, 480), shown);
  EXPECT_EQ(remade.load(), 1);
  EXPECT_EQ(renderer->stats().textureUploads, uploads + 1);
}
