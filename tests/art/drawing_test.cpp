// The drawing kit: shape coverage, straight-alpha blending, noise and the generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/draw.h"
#include "art/image.h"
#include "art/noise.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

double CoveredArea(const Image& img) {
  double sum = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) sum += img.At(x, y)[3] / 255.0;
  }
  return sum;
}

int PartialPixels(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const uint8_t a = img.At(x, y)[3];
      n += (a > 0 && a < 255) ? 1 : 0;
    }
  }
  return n;
}

struct AreaCase {
  const char* name;
  Shape shape;
  double area;
};

// Filled areas match the geometry within a fraction of a percent; this checks
// the distance functions (rounding must not grow a polygon), the block skipping
// of the rasteriser and the edge ramp at once.
TEST(DrawingTest, FilledShapesCoverTheirGeometricArea) {
  const AreaCase cases[] = {
      {"circle", Shape::Circle({100, 100}, 60), kPi * 60 * 60},
      {"ellipse", Shape::Ellipse({100, 100}, 80, 40), kPi * 80 * 40},
      {"rounded rect", Shape::RoundRect(20, 40, 180, 160, 20), 160.0 * 120 - (4 - kPi) * 20 * 20},
      {"rounded square polygon", Shape::Polygon({{40, 40}, {160, 40}, {160, 160}, {40, 160}}, 15),
       120.0 * 120 - (4 - kPi) * 15 * 15},
      {"same polygon, other winding",
       Shape::Polygon({{40, 40}, {40, 160}, {160, 160}, {160, 40}}, 15),
       120.0 * 120 - (4 - kPi) * 15 * 15},
      {"capsule", Shape::Capsule({50, 100}, {150, 100}, 30), 100.0 * 30 + kPi * 15 * 15},
      {"full ring", Shape::Arc({100, 100}, 50, 20, 0, 2 * kPi), kPi * (60.0 * 60 - 40.0 * 40)},
      {"circle minus circle", Shape::Circle({100, 100}, 60).Subtract(Shape::Circle({100, 100}, 30)),
       kPi * (60.0 * 60 - 30.0 * 30)},
      {"union of overlapping halves",
       Shape::RoundRect(20, 20, 120, 180, 0).Union(Shape::RoundRect(80, 20, 180, 180, 0)),
       160.0 * 160},
  };
  for (const AreaCase& c : cases) {
    Image img(200, 200);
    Fill(img, c.shape, Hex(0xFFFFFF));
    EXPECT_NEAR(CoveredArea(img), c.area, c.area * 0.005) << c.name;
  }
}

TEST(DrawingTest, EdgesAreAntiAliasedAndInteriorsSolid) {
  Image img(100, 100);
  Fill(img, Shape::Circle({50, 50}, 30.3f), Hex(0x00FF00));
  EXPECT_EQ(img.At(50, 50)[3], 255);
  EXPECT_EQ(img.At(2, 2)[3], 0);
  // Every row crossing the circle has partly covered pixels at its ends.
  EXPECT_GT(PartialPixels(img), 100);
  // A rotated stroke is anti-aliased too.
  Image line(100, 100);
  Stroke(line, Shape::RotatedRect({50, 50}, 60, 30, 0.4f, 4), 3, Hex(0xFFFFFF));
  EXPECT_GT(PartialPixels(line), 50);
  EXPECT_EQ(line.At(50, 50)[3], 0) << "an outline leaves the inside empty";
}

TEST(DrawingTest, SoftShadowFadesOutsideTheShape) {
  Image img(120, 120);
  Shadow(img, Shape::Circle({60, 60}, 30), {0, 0}, 16, Hex(0x000000));
  // Alpha falls off steadily from inside to outside.
  const int inside = img.At(60, 60)[3], edge = img.At(90, 60)[3], outside = img.At(97, 60)[3];
  EXPECT_EQ(inside, 255);
  EXPECT_GT(edge, 60);
  EXPECT_LT(edge, 200);
  EXPECT_LT(outside, edge);
  EXPECT_EQ(img.At(110, 60)[3], 0);
}

TEST(DrawingTest, BlendingUsesStraightAlpha) {
  Image img(2, 1);
  // Half-transparent red over nothing keeps its colour (no darkening).
  img.Blend(0, 0, Hex(0xFF0000, 0.5f), 1.0f);
  const uint8_t* p = img.At(0, 0);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  EXPECT_NEAR(p[3], 128, 1);
  // Over opaque blue it mixes half and half and stays opaque.
  img.Blend(1, 0, Hex(0x0000FF), 1.0f);
  img.Blend(1, 0, Hex(0xFF0000), 0.5f);
  const uint8_t* q = img.At(1, 0);
  EXPECT_NEAR(q[0], 128, 1);
  EXPECT_NEAR(q[2], 128, 1);
  EXPECT_EQ(q[3], 255);
  img.Blend(5, 5, Hex(0xFFFFFF), 1.0f);  // outside: ignored, no crash
}

TEST(DrawingTest, CompositeClipsAndDownsampleKeepsEdgeColour) {
  Image src(4, 4);
  src.Clear(Hex(0xFF0000));
  Image dst(6, 6);
  Composite(dst, src, 4, -2);  // only a 2x2 corner lands inside
  int covered = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) covered += dst.At(x, y)[3] == 255 ? 1 : 0;
  }
  EXPECT_EQ(covered, 4);
  EXPECT_EQ(dst.At(5, 1)[0], 255);

  // A red pixel next to transparent ones averages to red at a quarter alpha.
  Image big(2, 2);
  big.Blend(0, 0, Hex(0xFF0000), 1);
  const Image small = Downsample(big, 2);
  ASSERT_EQ(small.width(), 1);
  EXPECT_EQ(small.At(0, 0)[0], 255);
  EXPECT_NEAR(small.At(0, 0)[3], 64, 1);
}

// Drawing through a row window touches only its rows, and the same drawing
// done window by window, in bands that cut through the rasteriser's blocks,
// gives the bytes of the drawing done whole.
TEST(DrawingTest, ARowWindowKeepsToItsRowsAndBandsAddUpToTheWhole) {
  const Shape blob = Shape::Circle({21.3f, 17.7f}, 11.2f)
                         .Union(Shape::Circle({36.5f, 24.1f}, 8.4f))
                         .Subtract(Shape::Ellipse({25, 20}, 5, 3));
  auto draw = [&](Image& img) {
    img.Clear(Rgba{0.1f, 0.2f, 0.3f, 0.5f});
    Glow(img, blob, 9, Rgba{1, 1, 0, 0.4f});
    Shadow(img, blob, {2, 3}, 6, Rgba{0, 0, 0, 0.5f});
    Fill(img, blob, Paint::Linear({0, 5}, Hex(0xFF8040), {0, 40}, Hex(0x4080FF)));
    Stroke(img, blob, 2.5f, Hex(0xFFFFFF, 0.8f));
    Image stamp(9, 7);
    stamp.Clear(Hex(0x20C040, 0.6f));
    Composite(img, stamp, 30, 3, 0.7f);
  };
  Image whole(50, 45);
  draw(whole);

  for (int band : {1, 3, 8, 13}) {
    Image banded(50, 45);
    for (int y = 0; y < banded.height(); y += band) {
      banded.SetRowWindow(y, y + band);
      draw(banded);
    }
    EXPECT_EQ(banded.pixels(), whole.pixels()) << "bands of " << band << " rows";
  }

  Image windowed(50, 45);
  windowed.SetRowWindow(10, 22);
  EXPECT_EQ(windowed.rowBegin(), 10);
  EXPECT_EQ(windowed.rowEnd(), 22);
  draw(windowed);
  for (int y = 0; y < windowed.height(); ++y) {
    for (int x = 0; x < windowed.width(); ++x) {
      const bool inside = y >= 10 && y < 22;
      ASSERT_EQ(std::equal(windowed.At(x, y), windowed.At(x, y) + 4, whole.At(x, y)), inside)
          << x << "," << y;
    }
  }
  // A picture holding only its top rows draws those, as the whole one does.
  Image top(50, 45, std::vector<uint8_t>(50 * 4 * 20 + 7, 0));
  EXPECT_EQ(top.rowEnd(), 20);
  EXPECT_EQ(top.pixels().size(), 50u * 4 * 20);
  top.SetRowWindow(5, 40);
  EXPECT_EQ(top.rowEnd(), 20);
  top.SetRowWindow(0, 45);
  draw(top);
  EXPECT_TRUE(std::equal(top.pixels().begin(), top.pixels().end(), whole.pixels().begin()));

  // A window is kept inside the picture.
  windowed.SetRowWindow(-5, 90);
  EXPECT_EQ(windowed.rowBegin(), 0);
  EXPECT_EQ(windowed.rowEnd(), 45);
  windowed.SetRowWindow(30, 20);
  EXPECT_EQ(windowed.rowBegin(), windowed.rowEnd());
}

TEST(DrawingTest, GeneratorAndNoiseAreRepeatable) {
  Rng a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint64_t va = a.Next();
    EXPECT_EQ(va, b.Next());
    differs |= va != c.Next();
  }
  EXPECT_TRUE(differs);
  Rng r(7);
  for (int i = 0; i < 1000; ++i) {
    const float u = r.Uniform();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    const int k = r.Int(-2, 3);
    ASSERT_GE(k, -2);
    ASSERT_LE(k, 3);
  }
  for (float x : {0.3f, 2.7f, 11.1f}) {
    for (float y : {0.0f, 1.4f, 5.9f}) {
      EXPECT_NEAR(ValueNoiseWrapY(x, y, 6, 9), ValueNoiseWrapY(x, y + 6, 6, 9), 1e-5);
      EXPECT_NEAR(ValueNoiseWrapY(x, y, 6, 9), ValueNoiseWrapY(x, y - 12, 6, 9), 1e-5);
      const float n = FractalNoise(x, y, 3, 5);
      EXPECT_GE(n, 0.0f);
      EXPECT_LE(n, 1.0f);
    }
  }
}

}  // namespace
}  // namespace art
