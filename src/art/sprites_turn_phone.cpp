// The picture a phone held sideways shows: the phone lying on its side,
// faded, a curved arrow, and the same phone standing upright with the game
// on its screen.
#include <cmath>
#include <numbers>
#include <vector>

#include "art/draw.h"
#include "art/palette.h"
#include "art/sprites.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// A phone of `w` x `h` centred on `c`: a dark body, a lit screen and the
/// speaker slot along its short side (top when upright, left lying down).
void Phone(Image& img, Vec c, float w, float h, float alpha, bool upright) {
  const float r = std::min(w, h) * 0.16f;
  const Shape body = Shape::RoundRect(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2, r);
  Shadow(img, body, {0, 8}, 14, WithAlpha(palette::kShadow, 0.45f * alpha));
  Fill(img, body,
       Paint::Linear({0, c.y - h / 2}, Hex(0x3A4160, alpha), {0, c.y + h / 2},
                     Hex(0x1F2440, alpha)));
  const float bezel = std::min(w, h) * 0.08f;
  const Shape screen = Shape::RoundRect(c.x - w / 2 + bezel, c.y - h / 2 + bezel,
                                        c.x + w / 2 - bezel, c.y + h / 2 - bezel, r * 0.6f);
  Fill(img, screen,
       Paint::Linear({0, c.y - h / 2}, Hex(0x5FB8FF, alpha), {0, c.y + h / 2},
                     Hex(0x2F5FD6, alpha)));
  if (upright) {
    // The rocket on the screen, small and bright.
    const float s = w * 0.12f;
    Fill(img,
         Shape::Polygon({{c.x, c.y - 2.2f * s},
                         {c.x + s, c.y - 0.6f * s},
                         {c.x + s, c.y + 1.2f * s},
                         {c.x - s, c.y + 1.2f * s},
                         {c.x - s, c.y - 0.6f * s}},
                        s * 0.5f),
         Hex(0xFFFFFF, alpha));
    Fill(img, Shape::Circle({c.x, c.y - 0.2f * s}, s * 0.45f), Hex(0x2F9BFF, alpha));
    Fill(img,
         Shape::Polygon({{c.x - s * 0.6f, c.y + 1.3f * s},
                         {c.x + s * 0.6f, c.y + 1.3f * s},
                         {c.x, c.y + 2.6f * s}}),
         Hex(0xFF9A2E, alpha));
  }
  const Shape slot =
      upright ? Shape::Capsule({c.x - w * 0.12f, c.y - h / 2 + bezel * 0.5f},
                               {c.x + w * 0.12f, c.y - h / 2 + bezel * 0.5f}, bezel * 0.3f)
              : Shape::Capsule({c.x - w / 2 + bezel * 0.5f, c.y - h * 0.12f},
                               {c.x - w / 2 + bezel * 0.5f, c.y + h * 0.12f}, bezel * 0.3f);
  Fill(img, slot, Hex(0x0E1126, alpha));
  Stroke(img, body, 4, WithAlpha(palette::kInk, alpha));
}

}  // namespace

Image MakeTurnPhone() {
  constexpr float kW = 560, kH = 440;
  Image img(static_cast<int>(kW), static_cast<int>(kH));
  // Sideways, as it is held now.
  Phone(img, {150, 300}, 230, 124, 0.45f, false);
  // Upright, as the game wants it.
  Phone(img, {420, 230}, 150, 280, 1.0f, true);
  // The quarter turn from one to the other, over the top.
  const Vec centre{285, 260};
  const float radius = 150;
  const float a0 = kPi * 1.12f, a1 = kPi * 1.62f;
  const Shape arc = Shape::Arc(centre, radius, 22, a0, a1);
  const Vec tip{centre.x + radius * std::cos(a1 + 0.16f), centre.y + radius * std::sin(a1 + 0.16f)};
  const Vec back{centre.x + radius * std::cos(a1 - 0.05f),
                 centre.y + radius * std::sin(a1 - 0.05f)};
  const Vec out{(back.x - centre.x) / radius, (back.y - centre.y) / radius};
  const Shape head = Shape::Polygon(
      {{back.x + out.x * 32, back.y + out.y * 32}, tip, {back.x - out.x * 32, back.y - out.y * 32}},
      4);
  const Shape arrow = arc.Union(head);
  Shadow(img, arrow, {0, 5}, 8, palette::kShadow);
  Fill(img, arrow, Paint::Linear({0, 80}, Hex(0xFFE07A), {0, 260}, Hex(0xFF9A2E)));
  Stroke(img, arrow, 4, palette::kInk);
  return img;
}

}  // namespace art
