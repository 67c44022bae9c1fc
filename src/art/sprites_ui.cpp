// Buttons, panels, bars, tabs and the badges of the level list and results.
#include <array>
#include <cmath>
#include <numbers>

#include "art/draw.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "art/ui_glyphs.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Rgba ButtonBase(ButtonColor color) {
  switch (color) {
    case ButtonColor::kGreen:
      return Hex(0x3CCB5A);
    case ButtonColor::kBlue:
      return Hex(0x2F9BFF);
    case ButtonColor::kOrange:
      return Hex(0xFF9A2E);
    case ButtonColor::kRed:
      return Hex(0xFF4B5C);
    case ButtonColor::kPurple:
      return Hex(0x9B5CFF);
    case ButtonColor::kGrey:
      return Hex(0x8E9AB8);
  }
  return Hex(0x8E9AB8);
}

// A chunky raised button: a darker lip below the face, a gloss on top.
void RaisedFace(Image& img, const Shape& face, Rgba base, float lip) {
  // The face is not the lowest thing drawn: the lip reaches below it and the shadow is moved down
  // by lip + 4, so callers must leave that room under the shape.
  const Box b = face.Bounds();
  Shadow(img, face, {0, lip + 4}, 10, palette::kShadow);
  // Lip first, face after: the face then hides all of the lip but a strip along the bottom.
  Fill(img, face.Translate({0, lip}), Darker(base, 0.35f));
  Stroke(img, face.Translate({0, lip}), 4, palette::kInk);
  Fill(img, face, Paint::Linear({0, b.y0}, Lighter(base, 0.28f), {0, b.y1}, Darker(base, 0.05f)));
  Highlight(img, face, 5, 0.45f, 0.5f);
  Stroke(img, face.Inflate(-3), 2, WithAlpha(Lighter(base, 0.6f), 0.7f));
  Stroke(img, face, 4, palette::kInk);
}

// Offsets, insets and line widths are multiples of border, so one number scales the whole frame;
// only the outer outline stops shrinking, at 2, once border is below 5.
void FramedPanel(Image& img, const Shape& s, float border, Rgba top, Rgba bottom) {
  const Box b = s.Bounds();
  Shadow(img, s, {0, border}, border * 2.5f, Hex(0x050A1E, 0.55f));
  Fill(img, s, Paint::Linear({0, b.y0}, Hex(0xFFFFFF), {0, b.y1}, Hex(0xC9D3EC)));
  const Shape inner = s.Inflate(-border);
  Fill(img, inner, Paint::Linear({0, b.y0}, top, {0, b.y1}, bottom));
  Highlight(img, inner, border * 0.6f, 0.18f, 0.3f);
  Stroke(img, inner, border * 0.35f, WithAlpha(Darker(bottom, 0.4f), 0.6f));
  Stroke(img, s, std::max(2.0f, border * 0.4f), palette::kInk);
}

}  // namespace

// The names are literals, so the view stays valid for the whole run. A new colour needs a case
// here and in ButtonBase, or both fall back to grey.
std::string_view ButtonColorName(ButtonColor color) {
  switch (color) {
    case ButtonColor::kGreen:
      return "green";
    case ButtonColor::kBlue:
      return "blue";
    case ButtonColor::kOrange:
      return "orange";
    case ButtonColor::kRed:
      return "red";
    case ButtonColor::kPurple:
      return "purple";
    case ButtonColor::kGrey:
      return "grey";
  }
  return "grey";
}

Image MakeButton(ButtonColor color) {
  constexpr float kW = 440, kH = 150;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  // The face ends at y = 124, its lip at 136 and the moved shadow shape at 140, which leaves 10
  // free below it in an image 150 high.
  RaisedFace(img, Shape::RoundRect(8, 8, kW - 8, kH - 26, 52), ButtonBase(color), 12);
  return img;
}

Image MakeRoundButton(ButtonColor color) {
  constexpr float kS = 170;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  RaisedFace(img, Shape::Circle({kS / 2, kS / 2 - 8}, kS / 2 - 16), ButtonBase(color), 10);
  return img;
}

Image MakePanel(int width, int height, Rgba top, Rgba bottom) {
  Image img(width, height);
  // The margin is 4% of the shorter side, and the border and corners derive from it. A 500 x 300
  // panel gets m = 12, a border of 10.8 and corners of 26.4, with 19.2 left below for the shadow.
  const float m = std::min(width, height) * 0.04f;
  FramedPanel(img, Shape::RoundRect(m, m, width - m, height - m * 1.6f, m * 2.2f), m * 0.9f, top,
              bottom);
  return img;
}

Image MakeToast() {
  constexpr float kW = 720, kH = 130;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  // The radius is half the height, 104 / 2 = 52, which makes the ends full half circles.
  const Shape pill = Shape::RoundRect(10, 10, kW - 10, kH - 16, (kH - 26) / 2);
  Shadow(img, pill, {0, 6}, 12, palette::kShadow);
  Fill(img, pill, Paint::Linear({0, 10}, Hex(0x2A3470, 0.94f), {0, kH - 16}, Hex(0x151B44, 0.94f)));
  Stroke(img, pill.Inflate(-3), 3, Hex(0x6F8CFF, 0.7f));
  Stroke(img, pill, 2.5f, palette::kInk);
  return img;
}

Image MakeProgressBack() {
  constexpr float kW = 416, kH = 112;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  const Shape trough = Shape::RoundRect(4, 4, kW - 4, kH - 4, (kH - 8) / 2);
  Fill(img, trough, Paint::Linear({0, 4}, Hex(0x0A1030), {0, kH - 4}, Hex(0x26306A)));
  Fill(img, trough.Intersect(Shape::RoundRect(0, 0, kW, 22, 0)), Hex(0x000000, 0.25f), 6);
  Stroke(img, trough, 5, palette::kWhite);
  Stroke(img, trough.Inflate(2.5f), 2, palette::kInk);
  return img;
}

Image MakeProgressFill() {
  constexpr float kW = 392, kH = 100;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  const Shape bar = Shape::RoundRect(2, 2, kW - 2, kH - 2, (kH - 4) / 2);
  Fill(img, bar, Paint::Linear({0, 2}, Hex(0x9BF07A), {0, kH - 2}, Hex(0x2E9A3E)));
  // Stripes are 20 wide, repeat every 44 and lean left by 40 towards the bottom, so the loop must
  // run past the right edge: the last one, at x = 400, starts outside the 392 wide image but ends
  // at 360 to 380. The intersection trims them to the round ends.
  for (float x = -40; x < kW + 40; x += 44) {
    Fill(img, bar.Intersect(Shape::Polygon({{x, 0}, {x + 20, 0}, {x - 20, kH}, {x - 40, kH}})),
         Rgba{1, 1, 1, 0.16f});
  }
  Highlight(img, bar, 6, 0.55f, 0.45f);
  return img;
}

// Both states share one shape and size, so either image can replace the other without moving
// anything; colour, gloss and outline strength differ.
Image MakeTab(bool selected) {
  constexpr float kW = 360, kH = 110;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  const Shape tab = Shape::RoundRect(6, 6, kW - 6, kH - 6, 30);
  const Rgba base = selected ? Hex(0xFFB22E) : Hex(0x3A4688);
  Fill(img, tab, Paint::Linear({0, 6}, Lighter(base, 0.2f), {0, kH - 6}, Darker(base, 0.15f)));
  if (selected) Highlight(img, tab, 4, 0.4f, 0.5f);
  Stroke(img, tab, 4, selected ? palette::kInk : WithAlpha(palette::kInk, 0.7f));
  return img;
}

// State 0 gives a grey face with a lock, 1 a glowing orange face, and any other value, negative
// ones included, the green face with a tick.
Image MakeLevelBadge(int state) {
  constexpr float kS = 180;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  const Shape face = Shape::RoundRect(12, 10, kS - 12, kS - 26, 34);
  if (state == 0) {
    RaisedFace(img, face, Hex(0x6A7596), 10);
    Fill(img, glyphs::Lock({kS / 2, kS / 2 - 8}, 46).Translate({0, 3}), Hex(0x1B1F3B, 0.35f), 3);
    Fill(img, glyphs::Lock({kS / 2, kS / 2 - 8}, 46), Hex(0xD5DBEA));
  } else if (state == 1) {
    Glow(img, face, 16, Hex(0xFFD23F, 0.5f));
    RaisedFace(img, face, Hex(0xFFA826), 10);
  } else {
    RaisedFace(img, face, Hex(0x3CCB5A), 10);
    const Shape tick = glyphs::Check({kS - 40, kS - 44}, 30);
    Fill(img, Shape::Circle({kS - 40, kS - 44}, 22), palette::kWhite);
    Stroke(img, Shape::Circle({kS - 40, kS - 44}, 22), 3, palette::kInk);
    Fill(img, tick, Hex(0x2E9A3E));
  }
  return img;
}

Image MakeResultIcon(bool completed) {
  constexpr float kS = 300, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  const Shape disc = Shape::Circle({c, c - 6}, 118);
  const Rgba base = completed ? Hex(0x3CCB5A) : Hex(0xFF4B5C);
  Glow(img, disc, 24, WithAlpha(Lighter(base, 0.4f), 0.45f));
  Shadow(img, disc, {0, 8}, 12, palette::kShadow);
  Fill(img, disc, palette::kWhite);
  // Insetting by 12 leaves a white ring around the colour. The gradient's centre lies up and left
  // of the disc's, so the light seems to come from there.
  Fill(img, disc.Inflate(-12),
       Paint::Radial({c - 30, c - 50}, 170, Lighter(base, 0.35f), Darker(base, 0.2f)));
  Highlight(img, disc.Inflate(-12), 4, 0.4f, 0.45f);
  Stroke(img, disc, 4, palette::kInk);
  const Shape mark = completed ? glyphs::Check({c, c - 4}, 130) : glyphs::Cross({c, c - 6}, 110);
  Fill(img, mark.Translate({0, 6}), Hex(0x000000, 0.25f), 4);
  Fill(img, mark, palette::kWhite);
  Stroke(img, mark, 3, palette::kInk);
  return img;
}

Image MakeResultBackground(bool completed) {
  constexpr float kS = 450, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  // A burst of light rays behind the result icon.
  const Rgba ray = completed ? Hex(0xFFE27A) : Hex(0xB8C2D8);
  const int rays = 16;
  for (int i = 0; i < rays; ++i) {
    // Rays repeat every 22.5 degrees and are half that wide, so rays and gaps are equal.
    const float a0 = i * 2 * kPi / rays, a1 = a0 + kPi / rays;
    const Shape wedge =
        Shape::Polygon({{c, c},
                        {c + std::cos(a0) * c * 1.2f, c + std::sin(a0) * c * 1.2f},
                        {c + std::cos(a1) * c * 1.2f, c + std::sin(a1) * c * 1.2f}});
    // Wedges run to 1.2 c and are cut by the circle, so their outer ends are round, not straight.
    // The gradient ends in the same colour with alpha 0, so only the opacity fades.
    Fill(img, wedge.Intersect(Shape::Circle({c, c}, c - 2)),
         Paint::Radial({c, c}, c, WithAlpha(ray, 0.75f), WithAlpha(ray, 0.0f)));
  }
  // Softly covers the middle, where the points of the wedges meet.
  Fill(img, Shape::Circle({c, c}, c * 0.45f),
       Paint::Radial({c, c}, c * 0.45f, WithAlpha(ray, 0.6f), WithAlpha(ray, 0.0f)), 2);
  return img;
}

}  // namespace art
