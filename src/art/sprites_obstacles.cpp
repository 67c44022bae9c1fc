// Obstacles, the ruby and the star. Obstacle shapes fill their picture up to a
// small margin, so a body sized to the picture matches what the player sees.
#include <cmath>
#include <numbers>

#include "art/draw.h"
#include "art/palette.h"
#include "art/sprites.h"

namespace art {
namespace {

// Builds each picture from a few shapes that are filled, highlighted and outlined in turn, later
// layers covering earlier ones. The box, triangle and hexagon share one bevel helper, and the
// guide picture uses a second helper for its three hazards. The remaining pictures lay out their
// own layers. Coordinates are in pixels with y pointing down, and nothing is kept between calls.
constexpr float kPi = std::numbers::pi_v<float>;

// A bevelled look: a darker rim, the body gradient, a top highlight and an outline.
void Bevelled(Image& img, const Shape& s, Rgba color, float ink = 4) {
  // The gradient is tied to the shape's own bounds, so it spans the full height of whatever shape
  // is passed in.
  const Box b = s.Bounds();
  Fill(img, s, Darker(color, 0.3f));
  // The 6 px inset leaves the darker fill beneath showing as the rim, so that fill must come
  // first.
  Fill(img, s.Inflate(-6),
       Paint::Linear({0, b.y0}, Lighter(color, 0.25f), {0, b.y1}, Darker(color, 0.12f)));
  Highlight(img, s.Inflate(-6), 4, 0.45f, 0.45f);
  Stroke(img, s, ink, palette::kInk);
}

}  // namespace

Image MakeObstacleBox() {
  constexpr float kS = 160;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  const Shape box = Shape::RoundRect(4, 4, kS - 4, kS - 4, 18);
  Bevelled(img, box, palette::kOrange);
  const Shape panel = Shape::RoundRect(30, 30, kS - 30, kS - 30, 10);
  // Dark at the top and light at the bottom, the reverse of the bevelled body, which makes the
  // panel look sunken.
  Fill(img, panel,
       Paint::Linear({0, 30}, Darker(palette::kOrange, 0.15f), {0, kS - 30},
                     Lighter(palette::kOrange, 0.1f)));
  Stroke(img, panel, 3, WithAlpha(Darker(palette::kOrange, 0.5f), 0.8f));
  Fill(img, Shape::Capsule({42, 42}, {kS - 42, kS - 42}, 10).Intersect(panel),
       WithAlpha(Darker(palette::kOrange, 0.35f), 0.7f));
  // The rivets sit at 17 and 143, midway between the box edge at 4 and the panel edge at 30, and
  // likewise on the far side.
  for (float x : {17.0f, kS - 17}) {
    for (float y : {17.0f, kS - 17}) {
      Fill(img, Shape::Circle({x, y}, 5), Hex(0xFFE2B8));
      Stroke(img, Shape::Circle({x, y}, 5), 1.5f, WithAlpha(palette::kInk, 0.6f));
    }
  }
  return img;
}

Image MakeObstacleBall() {
  constexpr float kS = 160, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  const Shape ball = Shape::Circle({c, c}, c - 4);
  // The gradient starts up and to the left of the ball's centre. The farthest point of the rim is
  // about 113 px from there, just short of the 120 px where the last colour is reached.
  Fill(img, ball,
       Paint::Radial({c - 24, c - 28}, 120,
                     {{0, Hex(0xFF9FC8)}, {0.5f, palette::kPink}, {1, Hex(0xA8246A)}}));
  // The band runs from one side of the picture to the other, so its ends are shaped by the ball's
  // rim.
  Fill(img, ball.Intersect(Shape::Capsule({0, c + 40}, {kS, c - 40}, 26)),
       WithAlpha(palette::kWhite, 0.85f));
  // Shade the white band like the ball so it wraps round the sphere.
  Fill(img, ball.Intersect(Shape::Capsule({0, c + 40}, {kS, c - 40}, 26)),
       Paint::Radial({c - 24, c - 28}, 130, Hex(0xA8246A, 0.0f), Hex(0xA8246A, 0.45f)));
  Fill(img, Shape::Ellipse({c - 28, c - 34}, 20, 12), Rgba{1, 1, 1, 0.75f}, 3);
  Stroke(img, ball, 4, palette::kInk);
  return img;
}

Image MakeObstacleBar() {
  constexpr float kW = 640, kH = 80;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  const Shape bar = Shape::RoundRect(4, 4, kW - 4, kH - 4, 18);
  Fill(img, bar, Hex(0x2A2D3E));
  // Hazard stripes between two metal caps.
  const Shape middle = bar.Inflate(-6).Intersect(Shape::RoundRect(56, 0, kW - 56, kH, 0));
  Fill(img, middle, palette::kYellow);
  // Stripes repeat every 48 px and are 24 px wide, so dark and yellow are equal. They lean 40 px
  // to the left on the way down, and the intersection trims those that reach under the caps.
  for (float x = 40; x < kW; x += 48) {
    Fill(img, middle.Intersect(Shape::Polygon({{x, 0}, {x + 24, 0}, {x - 16, kH}, {x - 40, kH}})),
         Hex(0x2A2D3E));
  }
  // The caps cover 10 to 56 and 584 to 630, meeting the striped middle exactly at 56 and 584.
  // Changing the cap width means changing those limits too.
  for (float x0 : {10.0f, kW - 56}) {
    const Shape cap = Shape::RoundRect(x0, 10, x0 + 46, kH - 10, 12);
    Fill(img, cap, Paint::Linear({0, 10}, Hex(0xE6ECF8), {0, kH - 10}, Hex(0x7E8AA8)));
    Fill(img, Shape::Circle({x0 + 23, kH / 2}, 7), Hex(0x59627C));
    Fill(img, Shape::Capsule({x0 + 18, kH / 2 - 5}, {x0 + 28, kH / 2 + 5}, 2.5f), Hex(0xD8DFEE));
  }
  Highlight(img, bar.Inflate(-5), 2, 0.35f, 0.4f);
  Stroke(img, bar, 4, palette::kInk);
  return img;
}

Image MakeObstacleTriangle() {
  constexpr float kW = 180, kH = 160;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  const Shape tri = Shape::Polygon({{kW / 2, 4}, {kW - 4, kH - 4}, {4, kH - 4}}, 14);
  Bevelled(img, tri, palette::kGreen);
  const Shape inner = Shape::Polygon({{kW / 2, 52}, {kW - 52, kH - 30}, {52, kH - 30}}, 6);
  Fill(img, inner, WithAlpha(Darker(palette::kGreen, 0.25f), 0.6f));
  Stroke(img, inner, 2.5f, WithAlpha(Lighter(palette::kGreen, 0.5f), 0.8f));
  return img;
}

Image MakeObstacleSpike() {
  constexpr float kS = 180, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  // The points reach 86 px and the valleys 56 px. The core drawn later has a radius of 50, so 6 px
  // of metal still shows in the valleys.
  const Shape spikes = Shape::Polygon(StarPoints({c, c}, c - 4, c - 34, 10), 3);
  Fill(img, spikes, Paint::Radial({c, c}, c, Hex(0xE0E6F4), Hex(0x7E8AA8)));
  Stroke(img, spikes, 3.5f, palette::kInk);
  const Shape core = Shape::Circle({c, c}, c - 40);
  Fill(img, core, Paint::Radial({c - 16, c - 18}, 80, Hex(0xC88BFF), Hex(0x4A1F8A)));
  Highlight(img, core, 6, 0.4f, 0.45f);
  Stroke(img, core, 4, palette::kInk);
  // Angry little eyes, so it reads as a danger at a glance.
  for (float s : {-1.0f, 1.0f}) {
    // The sign mirrors the eye about the centre line. The outer corner is 10 px higher than the
    // inner one, which gives the scowl.
    Fill(img, Shape::Polygon({{c + s * 8, c - 4}, {c + s * 30, c - 14}, {c + s * 26, c + 6}}, 3),
         palette::kYellow);
  }
  // With y pointing down, these angles lie above the arc's centre, so the mouth curves as a frown.
  Fill(img, Shape::Arc({c, c + 30}, 14, 4, kPi * 1.2f, kPi * 1.8f), palette::kInk);
  return img;
}

Image MakeObstacleHexagon() {
  constexpr float kS = 160, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  const Shape hex = Shape::Polygon(RegularPoints({c, c}, c - 4, 6, kPi / 6), 12);
  Bevelled(img, hex, palette::kBlue);
  // The same starting angle as the outer hexagon keeps the two outlines parallel.
  const Shape inner = Shape::Polygon(RegularPoints({c, c}, c - 34, 6, kPi / 6), 6);
  Stroke(img, inner, 3, WithAlpha(Lighter(palette::kBlue, 0.6f), 0.8f));
  Fill(img, Shape::Circle({c, c}, 12), Darker(palette::kBlue, 0.3f));
  return img;
}

// The in-game look of a danger: pale halo, thick dark outline, a shaded body
// with a darker lip below, and a highlight on top.
void HazardLook(Image& img, const Shape& s, Rgba color) {
  // Layers run from largest to smallest, so their order cannot change. The halo reaches 5 px
  // beyond the shape, and callers must leave that much margin.
  Fill(img, s.Inflate(5), palette::kHazardHalo);
  Fill(img, s, palette::kHazardInk);
  Fill(img, s.Inflate(-9), Darker(color, 0.4f));
  // The body is inset 5 px more than the lip and then raised by 3, so the lip shows 2 px at the
  // top and 8 px at the bottom.
  Fill(img, s.Inflate(-14).Translate({0, -3}), color);
  Highlight(img, s.Inflate(-18), 3, 0.5f, 0.5f);
}

Image MakeObstacleGuide() {
  constexpr float kW = 220, kH = 180;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  // A spinning bar with its pivot, a floating block and a heavy ball, as they
  // fall in the game.
  const Shape bar = Shape::RotatedRect({112, 44}, 170, 40, -0.35f, 6);
  HazardLook(img, bar, palette::kHazardSpin);
  // The pivot uses the bar's centre and has to follow the bar, whose layers would otherwise cover
  // it.
  Fill(img, Shape::Circle({112, 44}, 8), palette::kHazardInk);
  HazardLook(img, Shape::RoundRect(20, 92, 98, 170, 6), palette::kHazardFloat);
  HazardLook(img, Shape::Circle({160, 128}, 40), palette::kHazardDrop);
  return img;
}

Image MakeRuby() {
  constexpr float kS = 80, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  // The outline and the facets share these corner points, so moving one here keeps them joined.
  const Vec tl{14, 26}, tr{66, 26}, bl{6, 34}, br{74, 34}, bottom{c, 74};
  const Vec t0{24, 10}, t1{56, 10};
  const Shape gem = Shape::Polygon({t0, t1, tr, br, bottom, bl, tl}, 2);
  Glow(img, gem, 8, Hex(0xFF4B7A, 0.35f));
  // This base colour stays visible in the band between the upper facets, which end at y = 26, and
  // the lower ones, which start at 30.
  Fill(img, gem, palette::kRuby);
  // Facets in lighter and darker shades.
  Fill(img, Shape::Polygon({t0, t1, {48, 26}, {32, 26}}), Hex(0xFF8FA8));
  Fill(img, Shape::Polygon({tl, t0, {32, 26}}), Hex(0xFF6A88));
  Fill(img, Shape::Polygon({t1, tr, {48, 26}}), Hex(0xD81A48));
  Fill(img, Shape::Polygon({bl, {32, 30}, bottom}), Hex(0xFF5C7E));
  Fill(img, Shape::Polygon({{32, 30}, {48, 30}, bottom}), Hex(0xE8224E));
  Fill(img, Shape::Polygon({{48, 30}, br, bottom}), Hex(0xA80F36));
  Stroke(img, gem, 3, Hex(0x5A0A22));
  Fill(img, Shape::Polygon(StarPoints({26, 18}, 7, 2, 4)), Rgba{1, 1, 1, 0.95f});
  return img;
}

Image MakeStar() {
  constexpr float kS = 128, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  // A five-pointed star reaches less far down than up. Centred at y = 69, it spans about 11 to 116
  // before rounding, leaving nearly equal margins.
  const Shape star = Shape::Polygon(StarPoints({c, c + 5}, 58, 26, 5), 7);
  Shadow(img, star, {0, 4}, 6, palette::kShadow);
  Fill(img, star, Hex(0xE08A00));
  Fill(img, star.Inflate(-5), Paint::Linear({0, 10}, Hex(0xFFF08A), {0, kS - 10}, Hex(0xFFB81F)));
  Highlight(img, star.Inflate(-6), 2, 0.5f, 0.5f);
  Stroke(img, star, 3.5f, Hex(0x7A3C00));
  return img;
}

}  // namespace art
