// Fireworks, the flash and the splash screen pictures.
#include <array>
#include <cmath>
#include <numbers>

#include "art/draw.h"
#include "art/noise.h"
#include "art/palette.h"
#include "art/sprites.h"

namespace art {
namespace {

// Paints the pictures onto new images and returns them, sharing no state between calls. Layers go
// down back to front, so a later fill covers an earlier one and the order of drawing calls
// matters. Random placement comes from generators with constant seeds, which makes a picture
// repeatable. The fireworks also depend on this between frames, because a spark must keep its
// direction while the frame number moves it outwards.
constexpr float kPi = std::numbers::pi_v<float>;

struct Burst {
  Vec centre;
  float radius;
  int phase;  // frame at which it starts
  Rgba color;
};

}  // namespace

Image MakeFireworks(int frame) {
  constexpr float kS = 400;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  const std::array<Burst, 3> bursts = {{{{140, 150}, 110, 0, palette::kYellow},
                                        {{270, 120}, 95, 5, palette::kPink},
                                        {{220, 270}, 105, 10, palette::kTeal}}};
  for (size_t b = 0; b < bursts.size(); ++b) {
    const Burst& burst = bursts[b];
    // Each burst lives the whole loop, so the animation repeats seamlessly.
    const int local =
        ((frame - burst.phase) % kFireworksFrames + kFireworksFrames) % kFireworksFrames;
    // The double remainder keeps the local frame non-negative before a burst's phase: frame 2 with
    // phase 5 gives -3, which becomes three frames before the end of the loop. So t starts at 0
    // and stays below 1.
    const float t = static_cast<float>(local) / kFireworksFrames;
    // At t = 0.5 a burst has already covered 0.875 of its reach while fade is still 0.75.
    const float spread = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // fast out, slow end
    const float fade = 1.0f - t * t;
    const float drop = 22 * t * t;  // sparks sag as they slow down
    // The seed depends on the burst and not on the frame. Adding the frame would make the sparks
    // jump to new angles in each picture.
    Rng rng(31337u + b);
    // The opening flash grows from 6 to 14 px, and its strength reaches zero exactly at t = 0.2,
    // so it ends without a visible jump.
    if (t < 0.2f) {
      Glow(img, Shape::Circle(burst.centre, 6 + 40 * t), 30,
           WithAlpha(Lighter(burst.color, 0.6f), 0.6f * (1 - t * 5)));
    }
    const int sparks = 22;
    for (int i = 0; i < sparks; ++i) {
      // Sparks sit about 0.286 radians apart, so a jitter of 0.08 either way cannot make
      // neighbours swap places.
      const float a = i * 2 * kPi / sparks + rng.Range(-0.08f, 0.08f);
      const float r = burst.radius * spread * rng.Range(0.85f, 1.05f);
      const Vec dir{std::cos(a), std::sin(a)};
      // The head takes the full drop and the tail 0.6 of it, which tilts the streak downwards as
      // the burst ages.
      const Vec head{burst.centre.x + dir.x * r, burst.centre.y + dir.y * r + drop};
      const Vec tail{burst.centre.x + dir.x * r * 0.7f,
                     burst.centre.y + dir.y * r * 0.7f + drop * 0.6f};
      const Rgba c = WithAlpha(i % 3 == 0 ? Lighter(burst.color, 0.6f) : burst.color, fade);
      Glow(img, Shape::Capsule(tail, head, 3), 6, WithAlpha(c, 0.35f * fade));
      Fill(img, Shape::Capsule(tail, head, 3.5f * (1.0f - t * 0.5f)),
           Paint::Linear(tail, WithAlpha(c, 0), head, c));
      Fill(img, Shape::Circle(head, 3.2f * (1.0f - t * 0.4f)), WithAlpha(palette::kWhite, fade));
    }
  }
  return img;
}

// The disc touches the picture's edges, but its alpha falls to 0 at the rim, so no hard border
// shows. The 0.85 stop lies about 45 px from the centre.
Image MakeFlash() {
  constexpr float kS = 256, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  Fill(
      img, Shape::Circle({c, c}, c),
      Paint::Radial({c, c}, c,
                    {{0, Rgba{1, 1, 1, 1}}, {0.35f, Rgba{1, 1, 1, 0.85f}}, {1, Rgba{1, 1, 1, 0}}}));
  return img;
}

Image MakeSplashLogo() {
  // The maker's emblem: a curled bracken frond on a cream seal.
  constexpr float kS = 420, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  const Shape seal = Shape::Circle({c, c}, 190);
  Shadow(img, seal, {0, 10}, 18, palette::kShadow);
  Fill(img, seal, Paint::Radial({c - 40, c - 60}, 260, Hex(0xFFF8EA), Hex(0xF1DDB4)));
  Stroke(img, seal.Inflate(-14), 6, Hex(0x2F7A44));
  Stroke(img, seal, 5, palette::kInk);
  // Stem: a spiral tip at the top, curving down to the base.
  Shape frond = Shape::Arc({c + 8, 128}, 30, 14, -kPi * 0.1f, kPi * 1.3f)
                    .Union(Shape::Arc({c + 8, 128}, 14, 11, kPi * 0.9f, kPi * 2.2f));
  std::vector<Vec> stem;
  // The 21 points start at (248, 128), 30 px right of the outer curl's centre, so the stem meets
  // the spiral there. They end at (208, 338).
  for (int i = 0; i <= 20; ++i) {
    const float t = i / 20.0f;
    stem.push_back({c + 38 - 40 * t + 18 * std::sin(t * kPi), 128 + 210 * t});
  }
  for (size_t i = 1; i < stem.size(); ++i)
    frond = frond.Union(Shape::Capsule(stem[i - 1], stem[i], 12));
  // Leaflets on both sides, smaller towards the tip.
  for (int i = 2; i < 18; i += 2) {
    const float t = i / 20.0f;
    const Vec p = stem[static_cast<size_t>(i)];
    // Leaflets grow from 46 px at i = 2 to 88 px at i = 16.
    const float len = 40 + 60 * t;
    for (float s : {-1.0f, 1.0f}) {
      const Vec tip{p.x + s * len, p.y - len * 0.35f};
      const Vec mid{(p.x + tip.x) / 2, (p.y + tip.y) / 2};
      // The leaflet's axis turned by a quarter, with the same length, so the bulges scale with the
      // leaflet: 18% of its length on one side and 7.2% on the other.
      const Vec n{-(tip.y - p.y), tip.x - p.x};
      const float k = 0.18f;
      frond = frond.Union(Shape::Polygon({p,
                                          {mid.x + n.x * k, mid.y + n.y * k},
                                          tip,
                                          {mid.x - n.x * k * 0.4f, mid.y - n.y * k * 0.4f}},
                                         3));
    }
  }
  Fill(img, frond.Translate({0, 5}), Hex(0x000000, 0.2f), 5);
  // Stem, curl and leaflets are one united shape by now, so the gradient runs through them and the
  // outline does not cross their joins.
  Fill(img, frond, Paint::Linear({0, 100}, Hex(0x7CD66A), {0, 350}, Hex(0x2F8A48)));
  Stroke(img, frond, 3, Hex(0x1E4A2E));
  return img;
}

Image MakeSplashMascot() {
  constexpr float kS = 400, c = kS / 2;
  Image img(static_cast<int>(kS), static_cast<int>(kS));
  Glow(img, Shape::Circle({c, c}, 120), 70, Hex(0x6FD6FF, 0.35f));
  const Image face = MakeCharacter(0);
  // Half the face's own size is subtracted, so it stays centred if the character picture changes
  // size.
  Composite(img, face, static_cast<int>(c - face.width() / 2.0f),
            static_cast<int>(c - face.height() / 2.0f));
  Rng rng(2024);
  for (int i = 0; i < 7; ++i) {
    const float a = rng.Range(0, 2 * kPi), r = rng.Range(150, 185);
    const Vec p{c + std::cos(a) * r, c + std::sin(a) * r};
    const Shape star = Shape::Polygon(StarPoints(p, rng.Range(9, 16), 4, 4), 1);
    Fill(img, star, palette::kYellow);
  }
  return img;
}

Image MakeSplashBackground() {
  constexpr int kW = 540, kH = 960;
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y) {
    const float t = static_cast<float>(y) / kH;
    // Both halves use the same middle colour at t = 0.6 (row 576), so the two gradients meet
    // without a step.
    const Rgba c = t < 0.6f ? Mix(Hex(0x0B1638), Hex(0x2A2A8A), t / 0.6f)
                            : Mix(Hex(0x2A2A8A), Hex(0x6A2E8E), (t - 0.6f) / 0.4f);
    for (int x = 0; x < kW; ++x) img.Blend(x, y, c, 1);
  }
  Rng rng(88);
  for (int i = 0; i < 120; ++i) {
    const Vec p{rng.Range(0, kW), rng.Range(0, kH * 0.8f)};
    const float r = rng.Uniform() > 0.9f ? 1.8f : 0.9f;
    Glow(img, Shape::Circle(p, r), r * 3, Rgba{1, 1, 1, 0.15f});
    Fill(img, Shape::Circle(p, r), Rgba{1, 1, 1, rng.Range(0.4f, 0.95f)});
  }
  // A big soft planet low on the screen with a ring.
  const Vec planet{kW * 0.78f, kH * 0.86f};
  Glow(img, Shape::Circle(planet, 150), 60, Hex(0xFF8FD0, 0.25f));
  Fill(img, Shape::Circle(planet, 150),
       Paint::Radial({planet.x - 60, planet.y - 70}, 240, Hex(0xFFB3D8), Hex(0x7A2E8E)));
  // Removing the planet's upper half from the ring hides the ring's far side, while the near side
  // still passes in front.
  Fill(img,
       Shape::Ellipse(planet, 250, 36)
           .Subtract(Shape::Ellipse(planet, 200, 22))
           .Subtract(Shape::Circle(planet, 150).Intersect(Shape::RoundRect(0, 0, kW, planet.y, 0))),
       Hex(0xFFE2A8, 0.8f));
  return img;
}

}  // namespace art
