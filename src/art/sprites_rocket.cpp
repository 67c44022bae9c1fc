// The rocket, its flame, the rope and the shield.
#include <cmath>
#include <numbers>

#include "art/draw.h"
#include "art/noise.h"
#include "art/palette.h"
#include "art/sprites.h"

namespace art {
namespace {

// Paints the rocket and the parts shown with it as separate pictures, each on its own new image.
// The hull outline is computed point by point, while the other shapes come from fixed coordinates,
// and for the flame from the frame number and seeded jitter. Parts are laid down back to front, so
// fins and nozzle must precede the hull that overlaps them. The rope differs in reaching the top
// and bottom of its picture, because its copies are meant to be joined end to end.
constexpr float kPi = std::numbers::pi_v<float>;

// Outline of the rocket's hull: a pointed nose, the widest part low down and
// a slight taper to the base.
std::vector<Vec> HullPoints(float cx, float top, float widest, float base, float halfWidth) {
  std::vector<Vec> right, left;
  // Rows are 4 px apart, so the outline reaches the base only if the height is a multiple of 4.
  // The rocket's 14 to 294 is exactly 70 steps.
  for (float y = top; y <= base; y += 4) {
    float hw;
    if (y < widest) {
      // The nose is a quarter ellipse on each side: zero width at the top and full width at the
      // widest row. With the rocket's values, y = 106 gives a half width of about 50. The branch
      // needs a row above the widest one, so the divisor cannot be zero here.
      const float t = (widest - y) / (widest - top);
      hw = halfWidth * std::sqrt(std::max(0.0f, 1.0f - t * t));
    } else {
      // The taper starts from the full half width, so it joins the nose without a step. For the
      // rocket it shrinks from 58 to about 45 at the base.
      hw = halfWidth - (y - widest) * 0.14f;
    }
    right.push_back({cx + hw, y});
    left.push_back({cx - hw, y});
  }
  // The right side runs downwards and the left side is added in reverse, back up to the nose, so
  // the closed outline does not cross itself.
  std::vector<Vec> pts(right.begin(), right.end());
  pts.insert(pts.end(), left.rbegin(), left.rend());
  return pts;
}

}  // namespace

Image MakeRocketBody() {
  constexpr float kW = 200, kH = 340, cx = kW / 2;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  const Rgba red = palette::kRed, darkRed = Darker(palette::kRed, 0.35f);
  const float ink = 3.5f;

  // Fins behind the hull.
  for (float side : {-1.0f, 1.0f}) {
    const Shape fin = Shape::Polygon({{cx + side * 46, 196},
                                      {cx + side * 90, 272},
                                      {cx + side * 88, 318},
                                      {cx + side * 50, 292}},
                                     8);
    Shadow(img, fin, {0, 6}, 10, palette::kShadow);
    // The gradient's direction flips with the side, so both fins are lighter near the hull and
    // darker at the outer edge.
    Fill(img, fin, Paint::Linear({cx, 0}, Lighter(red, 0.1f), {cx + side * 90, 0}, darkRed));
    Stroke(img, fin, ink, palette::kInk);
  }
  // Nozzle.
  const Shape nozzle =
      Shape::Polygon({{cx - 26, 284}, {cx + 26, 284}, {cx + 36, 322}, {cx - 36, 322}}, 5);
  // The nozzle begins at y = 284, 10 px above the hull's base, so the hull drawn next hides its
  // upper edge.
  Fill(img, nozzle, Paint::Linear({cx - 36, 0}, Hex(0xB8C2D8), {cx + 36, 0}, Hex(0x59627C)));
  Stroke(img, nozzle, ink, palette::kInk);

  // Hull, shaded as a cylinder lit from the left.
  const Shape hull = Shape::Polygon(HullPoints(cx, 14, 200, 294, 58), 3);
  Shadow(img, hull, {0, 6}, 12, palette::kShadow);
  Fill(
      img, hull,
      Paint::Linear(
          {cx - 58, 0}, {cx + 58, 0},
          {{0, Hex(0xDCE3F2)}, {0.3f, Hex(0xFFFFFF)}, {0.75f, Hex(0xD3DAEA)}, {1, Hex(0x9AA5C2)}}));
  // Red nose cone and waist band, clipped to the hull.
  const Paint redShade =
      Paint::Linear({cx - 58, 0}, {cx + 58, 0},
                    {{0, Lighter(red, 0.15f)}, {0.35f, Lighter(red, 0.3f)}, {1, darkRed}});
  // The red parts use the same left and right limits as the white shading, which keeps the light
  // consistent across the hull.
  Fill(img, hull.Intersect(Shape::RoundRect(0, 0, kW, 92, 0)), redShade);
  Fill(img, hull.Intersect(Shape::RoundRect(0, 246, kW, 264, 0)), redShade);
  // Outlining the clipped cone also draws its lower edge, which gives the seam at y = 92.
  Stroke(img, hull.Intersect(Shape::RoundRect(0, 0, kW, 92, 0)), 2.0f,
         WithAlpha(palette::kInk, 0.5f));
  Highlight(img, hull.Intersect(Shape::RoundRect(0, 0, cx - 18, kH, 0)), 8, 0.55f, 0.9f);
  Stroke(img, hull, ink, palette::kInk);

  // Porthole: metal ring and glass with a reflection.
  const Vec w{cx, 158};
  // The metal disc has a radius of 34 and the glass over it 24, leaving a 10 px ring.
  Fill(img, Shape::Circle(w, 34),
       Paint::Linear({cx - 34, 124}, Hex(0xE8EDF7), {cx + 34, 192}, Hex(0x6E7894)));
  Stroke(img, Shape::Circle(w, 34), 3.0f, palette::kInk);
  Fill(img, Shape::Circle(w, 24), Paint::Radial({cx - 8, 150}, 34, Hex(0x8FE3FF), Hex(0x1C5BB8)));
  Stroke(img, Shape::Circle(w, 24), 2.5f, palette::kInk);
  Fill(img, Shape::Arc(w, 16, 5, kPi * 1.05f, kPi * 1.45f), Rgba{1, 1, 1, 0.85f});
  Fill(img, Shape::Circle({cx + 9, 168}, 3.5f), Rgba{1, 1, 1, 0.6f});
  // Rivets on the band.
  for (int i = -2; i <= 2; ++i)
    Fill(img, Shape::Circle({cx + i * 18.0f, 255}, 2.6f), Hex(0xFFD6DA));
  // Front fin, seen edge-on.
  const Shape keel =
      Shape::Polygon({{cx - 6, 246}, {cx + 6, 246}, {cx + 8, 300}, {cx - 8, 300}}, 4);
  // The keel extends to y = 300, past the hull's base at 294, so it is drawn after the hull and
  // nozzle to stay in front of both.
  Fill(img, keel, Paint::Linear({cx - 8, 0}, Lighter(red, 0.2f), {cx + 8, 0}, darkRed));
  Stroke(img, keel, ink, palette::kInk);
  return img;
}

Image MakeFlame(int frame) {
  constexpr float kW = 110, kH = 200, cx = kW / 2;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  // The frame is not wrapped here. Going one full loop further repeats the sine terms but not the
  // jitter, whose seed uses the frame as given.
  const float phase = 2 * kPi * static_cast<float>(frame) / kFlameFrames;
  Rng rng(977u + static_cast<uint64_t>(frame));
  // Flicker: length and width breathe over the loop, with a little jitter.
  const float length = 150 + 18 * std::sin(phase) + rng.Range(-6, 6);
  // This is a radius, between 29.5 and 38.5 px. It pulses twice per loop, and the whole number of
  // cycles lets it close smoothly.
  const float width = 34 + 3 * std::cos(phase * 2) + rng.Range(-1.5f, 1.5f);
  const float sway = 5 * std::sin(phase + 1.3f);
  // The round head touches the given top and the point ends at the scaled length. Sway is scaled
  // as well, so shorter tongues lean by the same proportion.
  auto tongue = [&](float scaleLen, float scaleWidth, float top) {
    const float r = width * scaleWidth;
    return Shape::Circle({cx, top + r}, r)
        .Union(Shape::Polygon(
            {{cx - r, top + r}, {cx + r, top + r}, {cx + sway * scaleLen, top + length * scaleLen}},
            r * 0.2f));
  };
  Glow(img, tongue(1.0f, 1.0f, 4), 14, Hex(0xFF5A1F, 0.35f));
  // The gradient ends where the tongue's point does, so the flame has faded out fully at its tip.
  // The inner tongues follow from larger to smaller.
  Fill(img, tongue(1.0f, 1.0f, 4),
       Paint::Linear({0, 4}, Hex(0xFF7A1C), {0, 4 + length}, Hex(0xFF2A3A, 0.0f)));
  Fill(img, tongue(0.72f, 0.7f, 6),
       Paint::Linear({0, 6}, Hex(0xFFC43A), {0, 6 + length * 0.72f}, Hex(0xFF8A1C, 0.2f)));
  Fill(img, tongue(0.42f, 0.42f, 8),
       Paint::Linear({0, 8}, Hex(0xFFFFFF), {0, 8 + length * 0.42f}, Hex(0xFFF1A0, 0.5f)));
  // A few sparks trailing the flame.
  for (int i = 0; i < 4; ++i) {
    // The remainder keeps sparks between y = 60 and 190, so the alpha below stays between about
    // 0.67 and 0.17.
    const float y = 60 + std::fmod(rng.Range(0, 1) * 120 + frame * 22.0f, 130.0f);
    const Vec p{cx + rng.Range(-22, 22), y};
    Fill(img, Shape::Circle(p, rng.Range(1.5f, 3.0f)), Hex(0xFFD86A, 0.9f - y / 260));
  }
  return img;
}

Image MakeRopeSegment() {
  constexpr float kW = 24, kH = 100;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  const Shape rope = Shape::RoundRect(4, 0, kW - 4, kH, 0);
  Fill(img, rope,
       Paint::Linear({4, 0}, {kW - 4, 0},
                     {{0, Hex(0xC9A26B)}, {0.4f, Hex(0xF2DDB0)}, {1, Hex(0x8E6A3E)}}));
  // Twisted strands: diagonal grooves that repeat every 20 px, so segments join.
  for (float y = -20; y < kH + 20; y += 20) {
    // The loop runs past both ends so that a groove just outside still adds the edge that reaches
    // in. The 100 px height holds exactly five repeats.
    Fill(img, rope.Intersect(Shape::Capsule({0, y}, {kW, y + 14}, 3.2f)), Hex(0x6B4A26, 0.55f));
  }
  // Separate side strips replace an outline, which would also draw a line across the rope at each
  // join.
  Fill(img, Shape::RoundRect(3, 0, 5, kH, 0), Hex(0x4A3218, 0.8f));
  Fill(img, Shape::RoundRect(kW - 5, 0, kW - 3, kH, 0), Hex(0x4A3218, 0.8f));
  return img;
}

Image MakeShield() {
  constexpr float kS = 280, c = kS / 2, r = 116;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  // The disc's radius of 116 leaves 24 px to the picture's edge, enough for the 22 px glow.
  const Shape disc = Shape::Circle({c, c}, r);
  Glow(img, disc, 22, Hex(0x5FF2FF, 0.22f));
  Fill(img, disc,
       Paint::Radial(
           {c, c}, r,
           {{0, Hex(0x5FF2FF, 0.08f)}, {0.7f, Hex(0x5FF2FF, 0.2f)}, {1, Hex(0xA8FBFF, 0.55f)}}));
  // Hexagonal energy cells, faint, clipped to the disc.
  for (int row = -4; row <= 4; ++row) {
    for (int col = -4; col <= 4; ++col) {
      // Odd rows shift by half of the 44 px spacing. For negative odd rows the remainder is -1,
      // which still counts as true, so the pattern holds above the centre.
      const Vec p{c + col * 44.0f + (row % 2 ? 22.0f : 0.0f), c + row * 38.0f};
      const Shape hex = Shape::Polygon(RegularPoints(p, 24, 6, kPi / 6));
      Stroke(img, hex.Intersect(disc.Inflate(-10)), 1.5f, Hex(0xC8FFFF, 0.18f));
    }
  }
  Stroke(img, disc, 7, Hex(0xD8FFFF, 0.95f));
  Stroke(img, disc.Inflate(-7), 2, Hex(0x2AB8E0, 0.8f));
  Fill(img, Shape::Arc({c, c}, r - 18, 12, kPi * 1.08f, kPi * 1.42f), Rgba{1, 1, 1, 0.7f});
  Fill(img, Shape::Circle({c - 40, c - 84}, 5), Rgba{1, 1, 1, 0.8f});
  return img;
}

}  // namespace art
