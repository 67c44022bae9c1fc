// The game's title drawn as a logo from rounded strokes, no font needed.
#include <cmath>
#include <numbers>
#include <optional>

#include "art/draw.h"
#include "art/palette.h"
#include "art/sprites.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// kX is twice kBowl, so the middle line of a bowl runs from the baseline to exactly the x-height;
// change the two together.
constexpr float kStroke = 30, kX = 88, kCap = 142, kBowl = 44;  // x-height, cap height

struct Lettering {
  std::optional<Shape> shape;
  Vec starAt;  // the dot of the i is a star
};

Shape Stem(float x, float base, float height) {
  return Shape::Capsule({x, base}, {x, base - height}, kStroke);
}
Shape Bowl(float cx, float base) {
  return Shape::Arc({cx, base - kBowl}, kBowl, kStroke, 0, 2 * kPi);
}
// The arc is centred r below the x-height, so its top touches that height, and the right stem
// covers the rest: a span of 60 gives r = 30 and a stem 58 high. The left foot stays open, as
// Letters puts a stem or an earlier arch there.
Shape Arch(float x0, float x1, float base) {
  const float r = (x1 - x0) / 2;
  return Shape::Arc({x0 + r, base - kX + r}, r, kStroke, kPi, 2 * kPi)
      .Union(Stem(x1, base, kX - r));
}

Lettering Letters(float base) {
  Lettering l;
  float x = 0;
  auto add = [&](const Shape& s) { l.shape = l.shape ? l.shape->Union(s) : s; };
  // N
  add(Stem(x, base, kCap));
  add(Shape::Capsule({x, base - kCap}, {x + 88, base}, kStroke));
  add(Stem(x + 88, base, kCap));
  // From here x steps by letter width plus gap: i lands at 140, m at 190, b at 360, o at 502, r at
  // 628 and a at 694.
  x += 88 + 52;
  // i
  add(Stem(x, base, kX));
  l.starAt = {x, base - kX - 46};
  x += 50;
  // m
  add(Stem(x, base, kX));
  add(Arch(x, x + 60, base));
  add(Arch(x + 60, x + 120, base));
  x += 120 + 50;
  // b
  add(Stem(x, base, kCap + 6));
  add(Bowl(x + kBowl, base));
  x += 2 * kBowl + 54;
  // o
  add(Bowl(x + kBowl - 14, base));
  x += 2 * kBowl + 38;
  // r
  add(Stem(x, base, kX));
  add(Shape::Arc({x + 48, base - kX + 48}, 48, kStroke, kPi, kPi * 1.62f));
  x += 66;
  // a
  add(Bowl(x + kBowl, base));
  add(Stem(x + 2 * kBowl, base, kX));
  return l;
}

}  // namespace

Image MakeTitle() {
  constexpr float kW = 920, kH = 320;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  Lettering l = Letters(0);
  const Box b = l.shape->Bounds();
  // Centres the word sideways and puts its lowest edge at y = 260. These bounds leave out the
  // star, so its position has to be shifted by the same amount separately.
  const Vec shift{(kW - (b.x1 - b.x0)) / 2 - b.x0, kH - 60 - b.y1};
  const Shape word = l.shape->Translate(shift);
  const Vec star{l.starAt.x + shift.x, l.starAt.y + shift.y};
  const Shape dot = Shape::Polygon(StarPoints(star, 34, 15, 5), 5);
  const Shape all = word.Union(dot);
  const Box wb = word.Bounds();

  // Wide layers go first and narrower ones cover them: ink at 16 under white at 9 leaves a dark
  // rim 7 wide.
  Shadow(img, all.Inflate(16), {0, 12}, 16, Hex(0x050A1E, 0.6f));
  Fill(img, all.Inflate(16), palette::kInk);
  Fill(img, all.Inflate(9), Paint::Linear({0, wb.y0}, Hex(0xFFFFFF), {0, wb.y1}, Hex(0xC8D6FF)));
  Fill(img, word,
       Paint::Linear({0, wb.y0}, {0, wb.y1},
                     {{0, Hex(0xFFF27A)}, {0.5f, Hex(0xFFB22E)}, {1, Hex(0xFF6A3D)}}));
  Fill(img, dot, Paint::Linear({0, star.y - 34}, Hex(0xFFFFFF), {0, star.y + 34}, Hex(0x5FF2FF)));
  Highlight(img, word, 6, 0.5f, 0.5f);
  Stroke(img, all, 2.5f, WithAlpha(Darker(palette::kOrange, 0.5f), 0.8f));
  return img;
}

}  // namespace art
