// Pictures that come back often keep their texture while unused; the rest
// give theirs back and are made again when they return.
#include <atomic>

#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace engine;
using render_test::Near;
using render_test::SolidPixels;

namespace {

class KeptTextureTest : public render_test::RenderFixture {};

TEST_F(KeptTextureTest, OnlyAPictureNotKeptIsMadeAgainAfterLongUnused) {
  struct Case {
    bool kept;
    int remakes;
    int uploads;
  };
  for (const Case c : {Case{true, 0, 0}, Case{false, 1, 1}}) {
    SCOPED_TRACE(c.kept ? "kept" : "not kept");
    std::atomic<int> remade{0};
    SpriteLibrary library;
    auto picture = library.AddLater(
        "plate",
        [] {
          return SheetPixels{100, 100, SolidPixels(100, 100, 30, 160, 220)};
        },
        [&] {
          ++remade;
          return SolidPixels(100, 100, 30, 160, 220);
        },
        100.0f, {}, nullptr, {}, {}, c.kept);
    GameObject* plate = nullptr;
    Load([&](Scene& s) {
      plate = s.CreateObject("Plate");
      plate->AddComponent<SpriteRenderer>()->sprite = picture;
    });
    Frames(2);
    const Rgba8 shown = Pixel(270, 480);
    EXPECT_TRUE(Near(shown, 30, 160, 220));
    const int64_t uploads = renderer->stats().textureUploads;

    plate->SetActive(false);
    Frames(800);  // longer than an unused texture is kept
    plate->SetActive(true);
    Frames(1);
    EXPECT_EQ(Pixel(270, 480), shown);
    EXPECT_EQ(remade.load(), c.remakes);
    EXPECT_EQ(renderer->stats().textureUploads, uploads + c.uploads);
  }
}

}  // namespace
