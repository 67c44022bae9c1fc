// Background tiles and the strips between them.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "art/draw.h"
#include "art/noise.h"
#include "art/palette.h"
#include "art/sprites.h"

namespace art {
namespace {

// Tile colours, index = colour index of the track. 0 is the home sky; the
// others are distinct mid-dark hues so that bright obstacles stand out.
constexpr std::array<uint32_t, kTileCount> kTileColors = {0x14245C, 0x1E4FA8, 0x11707E, 0x5A2A9C,
                                                          0x932A78, 0xA0303F, 0xA8561C, 0x3A7F2C,
                                                          0x2E3596, 0x167F64, 0x8F7418};

Rgba TileBase(int index) {
  return Hex(kTileColors[static_cast<size_t>(index % kTileCount)]);
}

// Horizontal shading only (lighter centre, darker sides), so tiles and strips
// join without a seam at any height.
Rgba ShadeAcross(Rgba base, float x, float width) {
  const float u = (x / width) * 2.0f - 1.0f;
  const float lift = 0.10f * (1.0f - u * u);
  const float edge = 0.22f * u * u * u * u;
  return Darker(Lighter(base, lift), edge);
}

// The sky: the across shading with soft nebula veils of `tint`, from noise
// that repeats exactly over the tile height. Its tables are made once for
// all bands of a tile, the noise grid a row at a time as bands reach it.
class Sky {
 public:
  Sky(Rgba base, Rgba tint, uint32_t seed)
      : tint_(tint),
        seed_(seed),
        grid_(static_cast<size_t>(kGridWidth) * kGridHeight),
        gridRowMade_(static_cast<size_t>(kGridHeight), false),
        column_(static_cast<size_t>(kTileWidth)),
        row_(static_cast<size_t>(kGridWidth)) {
    for (int x = 0; x < kTileWidth; ++x) {
      column_[static_cast<size_t>(x)] = ShadeAcross(base, x + 0.5f, static_cast<float>(kTileWidth));
    }
    for (int k = 0; k <= kCurve; ++k) {
      const float veil = Clamp01((static_cast<float>(k) / kCurve - 0.42f) / 0.3f);
      curve_[static_cast<size_t>(k)] = veil * veil * (3 - 2 * veil) * 0.3f;
    }
  }

  /// Written in one pass over the rows of the picture's row window.
  void Draw(Image& img) {
    constexpr int gw = kGridWidth, gh = kGridHeight;
    for (int y = img.rowBegin(); y < img.rowEnd(); ++y) {
      const float gy = (y + 0.5f) * gh / kTileHeight;
      const int j = GridRowOf(y, gh, kTileHeight);
      const float ty = gy - j;
      const float* top = GridRow(j);
      const float* bottom = GridRow((j + 1) % gh);  // the grid wraps
      // Interpolate the grid down each column of cells first (one row of
      // values per picture row), then across; the veil curve is a table.
      for (int i = 0; i < gw; ++i)
        row_[static_cast<size_t>(i)] = top[i] + (bottom[i] - top[i]) * ty;
      uint8_t* p = img.At(0, y);
      for (int x = 0; x < kTileWidth; ++x, p += 4) {
        const int i = x / kCell;
        const float tx = static_cast<float>(x % kCell) / kCell;
        const float n = row_[static_cast<size_t>(i)] +
                        (row_[static_cast<size_t>(i) + 1] - row_[static_cast<size_t>(i)]) * tx;
        const float w =
            curve_[static_cast<size_t>(std::clamp(static_cast<int>(n * kCurve), 0, kCurve))];
        const Rgba& c = column_[static_cast<size_t>(x)];
        p[0] = Image::ToByte(c.r + (tint_.r - c.r) * w);
        p[1] = Image::ToByte(c.g + (tint_.g - c.g) * w);
        p[2] = Image::ToByte(c.b + (tint_.b - c.b) * w);
        p[3] = 255;
      }
    }
  }

 private:
  static constexpr int kCell = 8;  // noise is evaluated on a coarse grid and interpolated
  static constexpr int kGridWidth = kTileWidth / kCell + 2, kGridHeight = kTileHeight / kCell;
  static constexpr int kCurve = 256;

  static int GridRowOf(int y, int gridHeight, int height) {
    const float gy = (y + 0.5f) * gridHeight / height;
    return std::min(static_cast<int>(gy), gridHeight - 1);
  }

  const float* GridRow(int j) {
    float* out = &grid_[static_cast<size_t>(j) * kGridWidth];
    if (gridRowMade_[static_cast<size_t>(j)]) return out;
    gridRowMade_[static_cast<size_t>(j)] = true;
    for (int i = 0; i < kGridWidth; ++i) {
      // A coarse noise bends the x coordinate of the finer ones, which turns
      // blocky value noise into drifting wisps.
      const float v = static_cast<float>(j) / kGridHeight;  // row gh is row 0 again
      const float u = static_cast<float>(i * kCell) / kTileHeight;
      const float warp = ValueNoiseWrapY(u * 2, v * 2, 2, seed_ + 5u) * 1.5f;
      float n = 0, weight = 0.55f, total = 0;
      for (int octave = 0; octave < 4; ++octave) {
        const int period = 3 << octave;  // whole noise cells over the tile height
        n += ValueNoiseWrapY((u + warp * 0.4f) * period, v * period, period, seed_ + octave * 17u) *
             weight;
        total += weight;
        weight *= 0.5f;
      }
      out[i] = n / total;
    }
    return out;
  }

  Rgba tint_;
  uint32_t seed_;
  std::vector<float> grid_;
  std::vector<bool> gridRowMade_;
  std::vector<Rgba> column_;
  std::array<float, kCurve + 1> curve_{};
  std::vector<float> row_;
};

// One shape drawn on a tile over its sky, made once for all bands, with the
// rows it can reach so that bands it cannot reach skip it.
struct TileStep {
  Shape shape;
  Paint paint;
  float glowRadius = 0;  // 0: filled with a crisp edge
  float top = -1e9f, bottom = 1e9f;
};

// A star dot with a halo; drawn again one tile height away near the edges so
// it continues across the seam.
void AddWrappedStar(std::vector<TileStep>& steps, Vec p, float r, float alpha) {
  for (float dy : {-static_cast<float>(kTileHeight), 0.0f, static_cast<float>(kTileHeight)}) {
    const Vec q{p.x, p.y + dy};
    // Nothing of a star reaches more than six radii from its centre.
    if (q.y < -r * 6 || q.y > kTileHeight + r * 6) continue;
    const float top = q.y - r * 6, bottom = q.y + r * 6;
    steps.push_back(
        {Shape::Circle(q, r * 0.6f), Rgba{1, 1, 1, alpha * 0.18f}, r * 4.0f, top, bottom});
    steps.push_back({Shape::Circle(q, r), Rgba{1, 1, 1, alpha}, 0, top, bottom});
    if (r > 1.6f) {
      // A small twinkle cross on the larger stars.
      steps.push_back({Shape::Capsule({q.x - r * 3, q.y}, {q.x + r * 3, q.y}, 0.9f),
                       Rgba{1, 1, 1, alpha * 0.6f}, 0, top, bottom});
      steps.push_back({Shape::Capsule({q.x, q.y - r * 3}, {q.x, q.y + r * 3}, 0.9f),
                       Rgba{1, 1, 1, alpha * 0.6f}, 0, top, bottom});
    }
  }
}

// The same shading as a paint, for filling shapes.
Paint AcrossPaint(Rgba base, float width) {
  std::vector<ColorStop> stops;
  for (int i = 0; i <= 16; ++i) {
    const float t = i / 16.0f;
    stops.push_back({t, ShadeAcross(base, t * width, width)});
  }
  return Paint::Linear({0, 0}, {width, 0}, std::move(stops));
}

}  // namespace

std::function<void(Image&)> TilePainter(int index) {
  const Rgba base = TileBase(index);
  const uint32_t seed = 7919u * static_cast<uint32_t>(index + 1);
  std::vector<TileStep> steps;
  Rng rng(seed);
  if (index != 0) {
    // One faint distant planet, kept clear of the top and bottom edges. It
    // stays muted (close to the sky's own colour, half see-through, no
    // outline) so that it never reads as an obstacle.
    const float r = rng.Range(26, 52);
    const Vec p{rng.Range(r + 20, kTileWidth - r - 20), rng.Range(r + 60, kTileHeight - r - 60)};
    const Rgba other = Hex(kTileColors[static_cast<size_t>((index * 5 + 3) % kTileCount)]);
    const Rgba hue = Lighter(Mix(base, other, 0.35f), 0.25f);
    const Shape planet = Shape::Circle(p, r);
    steps.push_back({planet, WithAlpha(Lighter(base, 0.4f), 0.08f), r * 0.6f});
    steps.push_back({planet, Paint::Radial({p.x - r * 0.4f, p.y - r * 0.45f}, r * 1.7f,
                                           WithAlpha(Lighter(hue, 0.2f), 0.32f),
                                           WithAlpha(Darker(hue, 0.3f), 0.32f))});
    if (rng.Uniform() < 0.5f) {
      const Shape ring =
          Shape::Ellipse(p, r * 1.7f, r * 0.35f)
              .Subtract(Shape::Ellipse(p, r * 1.35f, r * 0.2f))
              .Subtract(planet.Intersect(Shape::RoundRect(0, 0, kTileWidth, p.y, 0)));
      steps.push_back({ring, WithAlpha(Lighter(hue, 0.3f), 0.25f)});
    }
  }
  const int stars = index == 0 ? 90 : 55;
  for (int i = 0; i < stars; ++i) {
    const Vec p{rng.Range(6, kTileWidth - 6.0f), rng.Range(0, kTileHeight)};
    const float big = rng.Uniform();
    const float r = big > 0.93f ? 2.2f : (big > 0.6f ? 1.4f : 0.9f);
    AddWrappedStar(steps, p, r, rng.Range(0.45f, 0.95f));
  }
  return
      [sky = Sky(base, Lighter(base, 0.55f), seed), steps = std::move(steps)](Image& img) mutable {
        sky.Draw(img);
        for (const TileStep& step : steps) {
          if (step.bottom < img.rowBegin() || step.top > img.rowEnd()) continue;
          if (step.glowRadius > 0) {
            Glow(img, step.shape, step.glowRadius, step.paint);
          } else {
            Fill(img, step.shape, step.paint);
          }
        }
      };
}

Image MakeTile(int index) {
  Image img(kTileWidth, kTileHeight);
  TilePainter(index)(img);
  return img;
}

std::function<void(Image&)> StripPainter(int index) {
  constexpr int kW = kTileWidth, kH = kStripHeight;
  Rng rng(4242u + static_cast<uint64_t>(index));
  if (index >= kTileCount) {
    // The launch ground under the home sky: two rows of rolling hills and a pad.
    const Shape far = Shape::Polygon([&] {
      std::vector<Vec> pts{{-4, kH + 6}};
      for (int x = 0; x <= kW; x += 12) {
        pts.push_back(
            {static_cast<float>(x), 34 + 10 * std::sin(x * 0.017f) + 6 * std::sin(x * 0.041f + 1)});
      }
      pts.push_back({kW + 4, kH + 6});
      return pts;
    }());
    const Shape nearHills = Shape::Polygon([&] {
      std::vector<Vec> pts{{-4, kH + 6}};
      for (int x = 0; x <= kW; x += 10) {
        pts.push_back(
            {static_cast<float>(x), 54 + 8 * std::sin(x * 0.023f + 2) + 4 * std::sin(x * 0.07f)});
      }
      pts.push_back({kW + 4, kH + 6});
      return pts;
    }());
    // Round bushes along the near hills.
    struct Bush {
      Shape shape;
      Paint paint;
    };
    std::vector<Bush> bushes;
    for (float bx = 30; bx < kW; bx += rng.Range(70, 130)) {
      const float y = 60 + 8 * std::sin(bx * 0.023f + 2) + 4 * std::sin(bx * 0.07f);
      const float r = rng.Range(9, 15);
      bushes.push_back(
          {Shape::Circle({bx, y - r * 0.4f}, r)
               .Union(Shape::Circle({bx - r * 0.8f, y}, r * 0.7f))
               .Union(Shape::Circle({bx + r * 0.8f, y}, r * 0.75f)),
           Paint::Linear({0, y - r * 1.4f}, Hex(0x8BEA6A), {0, y + r}, Hex(0x3FAE4E))});
    }
    return [far, nearHills, bushes = std::move(bushes),
            farPaint = Paint::Linear({0, 22}, Hex(0x2E8C6A), {0, kH}, Hex(0x1C5A4C)),
            nearPaint = Paint::Linear({0, 44}, Hex(0x5FD36A), {0, kH}, Hex(0x2F9A4A))](Image& img) {
      Fill(img, far, farPaint);
      Shadow(img, nearHills, {0, -3}, 8, palette::kShadow);
      Fill(img, nearHills, nearPaint);
      Stroke(img, nearHills, 2.0f, Hex(0xA6F08A, 0.8f));
      for (const Bush& bush : bushes) {
        Shadow(img, bush.shape, {0, 3}, 5, palette::kShadow);
        Fill(img, bush.shape, bush.paint);
        Stroke(img, bush.shape, 2, Hex(0x1E5A34, 0.8f));
      }
    };
  }
  // Clouds of the lower tile's colour rising into the new tile: a lighter rim
  // that fades into the tile colour further down.
  const Rgba base = TileBase(index);
  Shape clouds = Shape::RoundRect(-10, kH - 22, kW + 10, kH + 10, 0);
  float x = -20;
  while (x < kW + 40) {
    const float r = rng.Range(18, 30);  // kept inside the strip's height
    clouds = clouds.Union(Shape::Circle({x, kH - 20 - r * rng.Range(0.2f, 0.6f)}, r));
    x += r * rng.Range(1.1f, 1.5f);
  }
  return [clouds, across = AcrossPaint(base, kW),
          fade = Paint::Linear({0, 8}, Rgba{1, 1, 1, 0.22f}, {0, kH - 18}, Rgba{1, 1, 1, 0}),
          rim = Paint(WithAlpha(Lighter(base, 0.6f), 0.7f)),
          shade = Paint(Hex(0x000000, 0.18f))](Image& img) {
    Glow(img, clouds, 10, shade);
    Fill(img, clouds, across);
    Fill(img, clouds, fade);
    Stroke(img, clouds, 2.5f, rim);
  };
}

Image MakeStrip(int index) {
  Image img(kTileWidth, kStripHeight);
  StripPainter(index)(img);
  return img;
}

}  // namespace art
