// A screen of stretched pictures that has just come gets their stretched
// copies over several frames, a frame's share at a time, instead of all on
// one long frame; the frames in between stretch the rest on the fly, and
// every frame shows the same pixels.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

/// Noise, so a stretch that differs anywhere shows; opaque or see-through.
std::vector<uint8_t> Noise(int w, int h, unsigned seed, bool opaque) {
  std::mt19937 noise(seed);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) {
    px[i] = static_cast<uint8_t>(noise());
    if (opaque && i % 4 == 3) px[i] = 255;
  }
  return px;
}

class SpreadCopies : public render_test::RenderFixture {
 protected:
  SpreadCopies() : RenderFixture(Options()) {}
  static RendererOptions Options() {
    RendererOptions o;
    o.width = kWidth;
    o.height = kHeight;
    return o;
  }

  /// Every 5th pixel of every 5th row of the last frame.
  std::vector<Rgba8> Sampled() {
    std::vector<Rgba8> out;
    for (int y = 0; y < kHeight; y += 5) {
      for (int x = 0; x < kWidth; x += 5) out.push_back(Pixel(x, y));
    }
    return out;
  }
};

TEST_F(SpreadCopies, AScreenOfStretchedPicturesIsCopiedOverFramesLookingTheSame) {
  // Four pictures of a quarter-screen each when drawn, two opaque, two not:
  // the first frame stretches them on the fly, the copies come after.
  Load([this](Scene& s) {
    GameObject* canvas = MakeCanvas(s);
    for (int i = 0; i < 4; ++i) {
      auto sprite = Sprite::FromPixels("picture", 270, 240, Noise(270, 240, 7 + i, i % 2 == 0));
      GameObject* o = MakeElement(s, canvas, {0, 720.0f - 480.0f * i}, {1080, 480});
      o->AddComponent<Image>()->sprite = sprite;
    }
  });
  Frames(1);
  const std::vector<Rgba8> first = Sampled();
  std::vector<int64_t> bytes = {renderer->stats().textureBytes};
  for (int frame = 0; frame < 6; ++frame) {
    Frames(1);
    bytes.push_back(renderer->stats().textureBytes);
    EXPECT_EQ(Sampled(), first) << "frame " << frame + 2;
  }
  // Each copy is a 1080 x 480 picture: they came on several frames, and all
  // of them came.
  constexpr int64_t kCopy = int64_t{kWidth} * 480 * 4;
  int framesWithCopies = 0;
  for (size_t i = 1; i < bytes.size(); ++i) {
    EXPECT_LE(bytes[i] - bytes[i - 1], 2 * kCopy) << "frame " << i + 1;
    framesWithCopies += bytes[i] != bytes[i - 1];
  }
  EXPECT_GT(framesWithCopies, 1);
  EXPECT_EQ(bytes.back() - bytes.front(), 4 * kCopy);
}

}  // namespace
