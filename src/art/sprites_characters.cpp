// The five shop characters, drawn as round badges the rocket carries.
#include <array>
#include <cmath>
#include <numbers>

#include "art/draw.h"
#include "art/palette.h"
#include "art/sprites.h"

namespace art {
namespace {

// Draws a shop character as a 256-pixel round badge. MakeCharacter brings the type into range,
// paints the shadow and coloured disc, lets one character function draw on a separate layer, trims
// that layer to a smaller circle and composites it, then adds the rings and highlight. The
// character functions build on Eye, Cheeks, Smile and Part and place mirrored features around kC
// with s = -1 and 1. Later calls paint over earlier ones, so the order of calls is the stacking
// order.
constexpr float kPi = std::numbers::pi_v<float>;
// The badge radius of 112 around centre 128 leaves 16 pixels to the image edge for the outline and
// the shadow.
constexpr float kSize = 256, kC = kSize / 2, kBadge = 112;

// Both glints take their radius from rx alone, so they stay round in a tall eye. Their offsets are
// not mirrored, so the light falls from the same side on both eyes.
void Eye(Image& img, Vec at, float rx, float ry) {
  Fill(img, Shape::Ellipse(at, rx, ry), palette::kInk);
  Fill(img, Shape::Circle({at.x - rx * 0.3f, at.y - ry * 0.35f}, rx * 0.38f), palette::kWhite);
  Fill(img, Shape::Circle({at.x + rx * 0.3f, at.y + ry * 0.3f}, rx * 0.16f), Rgba{1, 1, 1, 0.8f});
}

void Cheeks(Image& img, float y, float dx, float r) {
  for (float s : {-1.0f, 1.0f})
    Fill(img, Shape::Circle({kC + s * dx, y}, r), Hex(0xFF6F91, 0.45f), 4);
}

void Smile(Image& img, Vec at, float r, float width) {
  // Angles run with y downward, so 0.5 pi points down and the span from 0.2 pi to 0.8 pi is the
  // lower part of the ring, which curves as a smile.
  Fill(img, Shape::Arc(at, r, width, kPi * 0.2f, kPi * 0.8f), palette::kInk);
}

// Fill then outline, for every body part.
void Part(Image& img, const Shape& s, const Paint& p, float ink = 4) {
  // Ink comes second so that the fill cannot cover the inner half of the line.
  Fill(img, s, p);
  Stroke(img, s, ink, palette::kInk);
}

void Cat(Image& img) {
  const Rgba fur = Hex(0xFF9A3C), light = Hex(0xFFC07A);
  // Ears go first because the head, drawn next, hides their lower ends.
  for (float s : {-1.0f, 1.0f}) {
    const Shape ear = Shape::Polygon({{kC + s * 30, 92}, {kC + s * 78, 44}, {kC + s * 82, 112}}, 6);
    Part(img, ear, fur);
    Fill(img, Shape::Polygon({{kC + s * 44, 92}, {kC + s * 72, 62}, {kC + s * 74, 102}}, 4),
         Hex(0xFFB3C1));
  }
  const Shape head = Shape::Ellipse({kC, 150}, 82, 70);
  Part(img, head, Paint::Radial({kC - 20, 120}, 110, light, fur));
  Fill(img, Shape::Ellipse({kC, 176}, 42, 26), Hex(0xFFF1DE));
  for (float s : {-1.0f, 1.0f}) {
    Eye(img, {kC + s * 32, 140}, 13, 17);
    // Two whiskers a side that fan outwards: the upper one runs from y 166 up to 154, the lower
    // one stays level at 178.
    for (float k : {-1.0f, 1.0f}) {
      Fill(img, Shape::Capsule({kC + s * 50, 172 + k * 6}, {kC + s * 86, 166 + k * 12}, 2.5f),
           palette::kInk);
    }
  }
  Fill(img, Shape::Polygon({{kC - 8, 164}, {kC + 8, 164}, {kC, 173}}, 2), Hex(0xFF5C7A));
  // This arc and the next have radius 7 and centres 7 pixels either side of kC, so they meet under
  // the nose as a double curve.
  Fill(img, Shape::Arc({kC - 7, 174}, 7, 3, kPi * 0.1f, kPi * 0.9f), palette::kInk);
  Fill(img, Shape::Arc({kC + 7, 174}, 7, 3, kPi * 0.1f, kPi * 0.9f), palette::kInk);
  Cheeks(img, 168, 54, 11);
}

void Frog(Image& img) {
  const Rgba skin = Hex(0x5FD35A), dark = Hex(0x2E9A3E);
  for (float s : {-1.0f, 1.0f})
    Part(img, Shape::Circle({kC + s * 40, 100}, 30),
         Paint::Radial({kC + s * 40 - 8, 90}, 40, Hex(0x9BF07A), skin));
  const Shape head = Shape::Ellipse({kC, 158}, 92, 62);
  Part(img, head, Paint::Radial({kC - 20, 130}, 120, Hex(0x9BF07A), skin));
  // The whites wait until the head is painted; drawn with the bumps above, they would be partly
  // hidden by it.
  for (float s : {-1.0f, 1.0f}) {
    Fill(img, Shape::Circle({kC + s * 40, 100}, 18), palette::kWhite);
    Eye(img, {kC + s * 40, 102}, 11, 12);
  }
  Fill(img, Shape::Arc({kC, 140}, 52, 6, kPi * 0.22f, kPi * 0.78f), palette::kInk);
  for (float s : {-1.0f, 1.0f}) Fill(img, Shape::Circle({kC + s * 10, 150}, 3), dark);
  Cheeks(img, 170, 62, 12);
  // Spots at x 78, 108, 138 and 168, alternating between y 196 and 190.
  for (int i = 0; i < 4; ++i)
    Fill(img, Shape::Circle({kC - 50 + i * 30.0f, 196 - (i % 2) * 6.0f}, 4.5f),
         Hex(0x3FB04A, 0.7f));
}

void Panda(Image& img) {
  for (float s : {-1.0f, 1.0f}) Part(img, Shape::Circle({kC + s * 64, 86}, 26), Hex(0x2A2D3E));
  const Shape head = Shape::Ellipse({kC, 152}, 86, 74);
  Part(img, head, Paint::Radial({kC - 20, 120}, 120, palette::kWhite, Hex(0xDCE2EE)));
  for (float s : {-1.0f, 1.0f}) {
    const float a = s * 0.5f;
    std::vector<Vec> patch;
    // Shape::Ellipse takes no angle, so the tilted patch is traced as 24 points of a 20 by 27
    // ellipse, each rotated by a. For s = 1 the lowest point (0, 27) moves to about (-13, 24),
    // towards the nose; the other side mirrors it.
    for (int i = 0; i < 24; ++i) {
      const float t = i * 2 * kPi / 24;
      const float x = std::cos(t) * 20, y = std::sin(t) * 27;
      patch.push_back({kC + s * 34 + x * std::cos(a) - y * std::sin(a),
                       148 + x * std::sin(a) + y * std::cos(a)});
    }
    Fill(img, Shape::Polygon(patch), Hex(0x2A2D3E));
    Fill(img, Shape::Circle({kC + s * 32, 144}, 9), palette::kWhite);
    Fill(img, Shape::Circle({kC + s * 33, 146}, 5), palette::kInk);
  }
  Fill(img, Shape::Ellipse({kC, 180}, 13, 9), Hex(0x2A2D3E));
  Smile(img, {kC, 186}, 14, 3.5f);
  Cheeks(img, 186, 56, 12);
}

void Robot(Image& img) {
  // The stalk is drawn before the ball and the head, which cover its two ends.
  Fill(img, Shape::Capsule({kC, 70}, {kC, 40}, 6), palette::kInk);
  Part(img, Shape::Circle({kC, 38}, 12),
       Paint::Radial({kC - 4, 34}, 14, Hex(0xFFB0B0), palette::kRed));
  for (float s : {-1.0f, 1.0f})
    Part(img, Shape::RoundRect(kC + s * 96 - 12, 124, kC + s * 96 + 12, 176, 6), Hex(0x9AA8C8));
  const Shape head = Shape::RoundRect(kC - 88, 70, kC + 88, 214, 34);
  Part(img, head, Paint::Linear({0, 70}, Hex(0xD8E2F4), {0, 214}, Hex(0x8E9CC0)));
  const Shape visor = Shape::RoundRect(kC - 66, 104, kC + 66, 158, 24);
  Part(img, visor, Paint::Linear({0, 104}, Hex(0x20305E), {0, 158}, Hex(0x101A38)), 3);
  for (float s : {-1.0f, 1.0f}) {
    Glow(img, Shape::Circle({kC + s * 30, 131}, 10), 12, Hex(0x5FF2FF, 0.5f));
    Fill(img, Shape::Circle({kC + s * 30, 131}, 11), Hex(0xB8FFFF));
  }
  const Shape mouth = Shape::RoundRect(kC - 34, 174, kC + 34, 194, 8);
  Part(img, mouth, Hex(0xFFD23F), 3);
  // Three bars 17 pixels apart, at x 111, 128 and 145, split the 68-pixel mouth into four equal
  // teeth.
  for (int i = 1; i < 4; ++i)
    Fill(img, Shape::RoundRect(kC - 34 + i * 17 - 1.2f, 175, kC - 34 + i * 17 + 1.2f, 193, 0),
         palette::kInk);
  Highlight(img, head, 6, 0.45f, 0.35f);
}

void Alien(Image& img) {
  const Rgba skin = Hex(0xB07CFF);
  for (float s : {-1.0f, 1.0f}) {
    Fill(img, Shape::Capsule({kC + s * 30, 86}, {kC + s * 56, 40}, 6), palette::kInk);
    Part(img, Shape::Circle({kC + s * 56, 40}, 11), Hex(0x7CF29A));
  }
  std::vector<Vec> egg;
  for (int i = 0; i < 40; ++i) {
    const float t = i * 2 * kPi / 40;
    // With y downward, sin is negative in the upper half and widens it: point 35 lies about 64
    // pixels from the centre line, its lower counterpart, point 5, only about 54.
    const float rx = 84 * (1.0f - 0.12f * std::sin(t));  // wider at the top of the head
    egg.push_back({kC + std::cos(t) * rx, 146 + std::sin(t) * 78});
  }
  const Shape head = Shape::Polygon(egg);
  Part(img, head, Paint::Radial({kC - 24, 110}, 130, Hex(0xE0C8FF), skin));
  Fill(img, Shape::Circle({kC, 120}, 19), palette::kWhite);
  Eye(img, {kC, 122}, 12, 13);
  for (float s : {-1.0f, 1.0f}) {
    Fill(img, Shape::Circle({kC + s * 44, 146}, 15), palette::kWhite);
    Eye(img, {kC + s * 44, 148}, 9, 10);
  }
  Fill(img, Shape::Ellipse({kC, 190}, 16, 10), Hex(0x4A1F7A));
  Fill(img, Shape::Ellipse({kC, 194}, 9, 4), Hex(0xFF7FA8));
  Cheeks(img, 182, 58, 10);
}

// Indexed by character type. If kCharacterCount grows without a new entry here, the missing colour
// is 0, which is black, and the new type also falls to the default case of the switch in
// MakeCharacter.
constexpr std::array<uint32_t, kCharacterCount> kBadgeColors = {0x2ED3C6, 0xFFD96A, 0xFF9FC8,
                                                                0xFFA24A, 0x4FB4FF};

}  // namespace

Image MakeCharacter(int type) {
  Image img(static_cast<int>(kSize), static_cast<int>(kSize));
  // Wraps any type into 0..4 so the colour lookup stays in range. The second step is needed
  // because % keeps the sign: -1 gives -1, then 4; 7 gives 2 directly.
  type = ((type % kCharacterCount) + kCharacterCount) % kCharacterCount;
  const Shape badge = Shape::Circle({kC, kC}, kBadge);
  Shadow(img, badge, {0, 6}, 12, palette::kShadow);
  const Rgba bg = Hex(kBadgeColors[static_cast<size_t>(type)]);
  Fill(img, badge, Paint::Radial({kC - 30, kC - 40}, 160, Lighter(bg, 0.45f), Darker(bg, 0.1f)));
  // The character is drawn on its own layer and clipped to the badge.
  Image face(img.width(), img.height());
  switch (type) {
    case 0:
      Cat(face);
      break;
    case 1:
      Frog(face);
      break;
    case 2:
      Panda(face);
      break;
    case 3:
      Robot(face);
      break;
    default:
      Alien(face);
      break;
  }
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < face.width(); ++x) {
      uint8_t* p = face.At(x, y);
      // Measures from the pixel centre to a circle of radius 104, 8 inside the badge. Half a pixel
      // or more inside keeps everything, half a pixel or more outside keeps nothing, and 0.2
      // outside keeps 0.3, which smooths the cut.
      const float keep = Clamp01(0.5f - badge.Inflate(-8).Distance({x + 0.5f, y + 0.5f}));
      p[3] = static_cast<uint8_t>(p[3] * keep);
    }
  }
  Composite(img, face, 0, 0);
  // The white ring follows radius 107, close to the cut edge of the face, and has to come after
  // Composite or the face would be laid over it.
  Stroke(img, badge.Inflate(-5), 10, palette::kWhite);
  Stroke(img, badge, 3.5f, palette::kInk);
  Highlight(img, badge.Inflate(-12), 2, 0.25f, 0.4f);
  return img;
}

}  // namespace art
