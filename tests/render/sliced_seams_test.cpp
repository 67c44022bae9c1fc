// A nine-sliced picture drawn at a scale that puts its pieces' edges between
// pixels (a window a little wider than the canvas) shows no seam between its
// pieces: every pixel inside it is the picture's own.
#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace engine;

namespace {

struct Shape {
  int width, height;
};

class SlicedSeams : public render_test::RenderFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  SlicedSeams() : RenderFixture(Options()) {}
  static RendererOptions Options() {
    RendererOptions o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    return o;
  }
};

TEST_P(SlicedSeams, NoColumnOrRowOfTheBackgroundShowsBetweenThePieces) {
  // White panels with 24-pixel borders, at sizes and places that leave
  // fractions of a pixel at every scale.
  constexpr int kPanels = 12;
  Vec2 sizes[kPanels], places[kPanels];
  for (int i = 0; i < kPanels; ++i) {
    sizes[i] = {420.3f + 37.13f * i, 121.7f + 3.31f * i};
    places[i] = {-150.0f + 23.77f * i, 820.0f - 141.3f * i};
  }
  Load([&](Scene& s) {
    GameObject* canvas = MakeCanvas(s);
    for (int i = 0; i < kPanels; ++i) {
      auto sprite =
          Sprite::FromPixels("panel", 80, 80, render_test::SolidPixels(80, 80, 255, 255, 255),
                             100.0f, {0.5f, 0.5f}, SpriteBorder{24, 24, 24, 24});
      auto* image = MakeElement(s, canvas, places[i], sizes[i])->AddComponent<Image>();
      image->sprite = sprite;
      image->type = Image::Type::kSliced;
    }
  });
  Frames(2);
  const float scale = static_cast<float>(GetParam().width) / 1080.0f;
  const Vec2 centre{GetParam().width / 2.0f, GetParam().height / 2.0f};
  for (int i = 0; i < kPanels; ++i) {
    // The panel's place on the screen, two pixels in from each edge.
    const int x0 = static_cast<int>(centre.x + (places[i].x - sizes[i].x / 2) * scale) + 2;
    const int x1 = static_cast<int>(centre.x + (places[i].x + sizes[i].x / 2) * scale) - 2;
    const int y0 = static_cast<int>(centre.y - (places[i].y + sizes[i].y / 2) * scale) + 2;
    const int y1 = static_cast<int>(centre.y - (places[i].y - sizes[i].y / 2) * scale) - 2;
    const int midY = (y0 + y1) / 2, midX = (x0 + x1) / 2;
    for (int x = x0; x <= x1; ++x) {
      ASSERT_TRUE(render_test::Near(Pixel(x, midY), 255, 255, 255))
          << "panel " << i << ": column " << x << " at row " << midY;
    }
    for (int y = y0; y <= y1; ++y) {
      ASSERT_TRUE(render_test::Near(Pixel(midX, y), 255, 255, 255))
          << "panel " << i << ": row " << y << " at column " << midX;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, SlicedSeams,
                         ::testing::Values(Shape{1082, 2402}, Shape{1081, 1922}, Shape{541, 962},
                                           Shape{540, 960}, Shape{1080, 1920}));

}  // namespace
