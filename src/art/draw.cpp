#include "art/draw.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Distances below `lo` all give `below` and above `hi` all give `above`;
// in between the coverage function decides.
struct Band {
  float lo, hi, below, above;
};

// Blends `paint` with `coverage(d)` into every pixel near the shape. The
// picture is walked in 8x8 blocks: distance estimates change by at most one
// pixel per pixel, so one evaluation at a block centre tells when the whole
// block lies on one side of the band, and such blocks skip the shape.
// Blocks are laid out from the shape's bounds whatever the picture's row
// window, and only the rows inside it are visited, so a picture drawn band
// by band gets the same bytes as one drawn whole.
template <typename CoverageFn>
void Rasterise(Image& img, const Shape& shape, float margin, const Paint& paint, Band band,
               CoverageFn coverage) {
  constexpr int kBlock = 8;
  constexpr float kReach = kBlock * 0.7072f;  // half diagonal of a block
  const Box b = shape.Bounds();
  const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 - margin)));
  const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 - margin)));
  const int x1 = std::min(img.width(), static_cast<int>(std::ceil(b.x1 + margin)));
  const int y1 = std::min(img.height(), static_cast<int>(std::ceil(b.y1 + margin)));
  for (int by = y0; by < y1 && by < img.rowEnd(); by += kBlock) {
    const int ey = std::min(by + kBlock, y1);
    if (ey <= img.rowBegin()) continue;
    // The rows of this block row that the window lets through.
    const int wy0 = std::max(by, img.rowBegin()), wy1 = std::min(ey, img.rowEnd());
    for (int bx = x0; bx < x1; bx += kBlock) {
      const int ex = std::min(bx + kBlock, x1);
      const float dc = shape.Distance({(bx + ex) * 0.5f, (by + ey) * 0.5f});
      float constant = -1;
      if (dc - kReach > band.hi) constant = band.above;
      if (dc + kReach < band.lo) constant = band.below;
      if (constant == 0.0f) continue;
      if (constant >= 0) {
        for (int y = wy0; y < wy1; ++y) {
          for (int x = bx; x < ex; ++x) img.Blend(x, y, paint.At({x + 0.5f, y + 0.5f}), constant);
        }
        continue;
      }
      if (band.hi - band.lo >= 4.0f) {
        // Soft edges: sample the distance every 4 pixels and interpolate; the
        // error is far below what a feathered edge can show.
        float grid[3][3];
        for (int j = 0; j < 3; ++j) {
          for (int i = 0; i < 3; ++i) grid[j][i] = shape.Distance({bx + i * 4.0f, by + j * 4.0f});
        }
        for (int y = wy0; y < wy1; ++y) {
          const float fy = (y + 0.5f - by) / 4.0f;
          const int j = std::min(1, static_cast<int>(fy));
          const float ty = fy - j;
          for (int x = bx; x < ex; ++x) {
            const float fx = (x + 0.5f - bx) / 4.0f;
            const int i = std::min(1, static_cast<int>(fx));
            const float tx = fx - i;
            const float top = grid[j][i] + (grid[j][i + 1] - grid[j][i]) * tx;
            const float bottom = grid[j + 1][i] + (grid[j + 1][i + 1] - grid[j + 1][i]) * tx;
            const float c = coverage(top + (bottom - top) * ty);
            if (c > 0.0f) img.Blend(x, y, paint.At({x + 0.5f, y + 0.5f}), c);
          }
        }
        continue;
      }
      for (int y = wy0; y < wy1; ++y) {
        for (int x = bx; x < ex; ++x) {
          const Vec p{x + 0.5f, y + 0.5f};
          const float c = coverage(shape.Distance(p));
          if (c > 0.0f) img.Blend(x, y, paint.At(p), c);
        }
      }
    }
  }
}

float Ramp(float d, float softness) {
  float t = Clamp01(0.5f - d / softness);
  if (softness > 1.5f) t = t * t * (3.0f - 2.0f * t);  // smoother fall-off for feathering
  return t;
}

}  // namespace

void Fill(Image& img, const Shape& shape, const Paint& paint, float softness) {
  softness = std::max(softness, 0.5f);
  Rasterise(img, shape, softness, paint, {-softness * 0.5f, softness * 0.5f, 1, 0},
            [softness](float d) { return Ramp(d, softness); });
}

void Stroke(Image& img, const Shape& shape, float width, const Paint& paint) {
  const float half = width * 0.5f;
  Rasterise(img, shape, half + 1.0f, paint, {-half - 0.5f, half + 0.5f, 0, 0},
            [half](float d) { return Clamp01(0.5f - (std::abs(d) - half)); });
}

void Shadow(Image& img, const Shape& shape, Vec offset, float blur, Rgba color) {
  Fill(img, shape.Translate(offset), color, std::max(blur, 1.0f));
}

void Glow(Image& img, const Shape& shape, float radius, Rgba color) {
  Glow(img, shape, radius, Paint(color));
}

void Glow(Image& img, const Shape& shape, float radius, const Paint& paint) {
  radius = std::max(radius, 1.0f);
  Rasterise(img, shape, radius, paint, {0, radius, 1, 0}, [radius](float d) {
    if (d <= 0) return 1.0f;
    const float t = Clamp01(1.0f - d / radius);
    return t * t;
  });
}

void Highlight(Image& img, const Shape& shape, float inset, float alpha, float fraction) {
  const Box b = shape.Bounds();
  const float top = b.y0 + inset;
  const float bottom = b.y0 + (b.y1 - b.y0) * fraction;
  const Paint paint =
      Paint::Linear({0, top}, {0, bottom}, {{0, Rgba{1, 1, 1, alpha}}, {1, Rgba{1, 1, 1, 0}}});
  const Shape band =
      shape.Inflate(-inset).Intersect(Shape::RoundRect(b.x0 - 1, b.y0 - 1, b.x1 + 1, bottom, 0));
  Fill(img, band, paint);
}

}  // namespace art
