/*
 * Builds interface symbols as shapes, joining and cutting simple forms around a centre c. Offsets
 * and stroke widths are fractions of s, so a symbol keeps its proportions at any size, apart from
 * a few fixed corner radii in Note and Lock. y grows downwards, so negative offsets lie above the
 * centre. The functions hold no state and return geometry only; callers choose the colours and may
 * fill one symbol several times, as the level badge does with its lock.
 */
#include "art/ui_glyphs.h"

#include <cmath>
#include <numbers>

namespace art::glyphs {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

Shape Pause(Vec c, float s) {
  // gap is measured from the centre to each bar, so the space between the bars is twice that. At s
  // = 100 they span -36 to -14 and 14 to 36.
  const float w = s * 0.22f, h = s * 0.8f, gap = s * 0.14f;
  return Shape::RoundRect(c.x - gap - w, c.y - h / 2, c.x - gap, c.y + h / 2, w * 0.35f)
      .Union(Shape::RoundRect(c.x + gap, c.y - h / 2, c.x + gap + w, c.y + h / 2, w * 0.35f));
}

Shape Play(Vec c, float s) {
  const float h = s * 0.82f;
  return Shape::Polygon(
      {{c.x - h * 0.36f, c.y - h / 2}, {c.x + h * 0.5f, c.y}, {c.x - h * 0.36f, c.y + h / 2}},
      s * 0.08f);
}

Shape Home(Vec c, float s) {
  const Shape roof = Shape::Polygon(
      {{c.x, c.y - s * 0.45f}, {c.x + s * 0.48f, c.y}, {c.x - s * 0.48f, c.y}}, s * 0.06f);
  const Shape body = Shape::RoundRect(c.x - s * 0.32f, c.y - s * 0.06f, c.x + s * 0.32f,
                                      c.y + s * 0.42f, s * 0.05f);
  // The door reaches to 0.5 s, below the body's edge at 0.42 s, so the cut opens through the
  // bottom and leaves no sill.
  const Shape door = Shape::RoundRect(c.x - s * 0.09f, c.y + s * 0.12f, c.x + s * 0.09f,
                                      c.y + s * 0.5f, s * 0.04f);
  return roof.Union(body).Subtract(door);
}

Shape Note(Vec c, float s) {
  const float r = s * 0.14f;
  // The right head sits 0.08 s higher than the left, and so does its stem top, which keeps the
  // stems equally long and the beam parallel to the line between the heads. Move these offsets
  // together.
  const Vec h1{c.x - s * 0.22f, c.y + s * 0.3f}, h2{c.x + s * 0.26f, c.y + s * 0.22f};
  const float w = s * 0.09f;
  return Shape::Ellipse(h1, r * 1.2f, r)
      .Union(Shape::Ellipse(h2, r * 1.2f, r))
      .Union(Shape::RoundRect(h1.x + r * 0.75f, c.y - s * 0.34f, h1.x + r * 0.75f + w, h1.y, 1))
      .Union(Shape::RoundRect(h2.x + r * 0.75f, c.y - s * 0.42f, h2.x + r * 0.75f + w, h2.y, 1))
      .Union(Shape::Polygon({{h1.x + r * 0.75f, c.y - s * 0.34f},
                             {h2.x + r * 0.75f + w, c.y - s * 0.42f},
                             {h2.x + r * 0.75f + w, c.y - s * 0.26f},
                             {h1.x + r * 0.75f, c.y - s * 0.18f}}));
}

Shape Speaker(Vec c, float s) {
  const float x = c.x - s * 0.16f;
  return Shape::RoundRect(x - s * 0.3f, c.y - s * 0.14f, x - s * 0.08f, c.y + s * 0.14f, s * 0.04f)
      .Union(Shape::Polygon({{x - s * 0.12f, c.y - s * 0.14f},
                             {x + s * 0.14f, c.y - s * 0.36f},
                             {x + s * 0.14f, c.y + s * 0.36f},
                             {x - s * 0.12f, c.y + s * 0.14f}},
                            s * 0.04f));
}

Shape SoundWaves(Vec c, float s) {
  // This point is the middle of the Speaker's wide edge when both get the same c and s: -0.16 s +
  // 0.14 s = -0.02 s. The waves therefore spread from the cone's mouth.
  const Vec o{c.x - s * 0.02f, c.y};
  return Shape::Arc(o, s * 0.2f, s * 0.08f, -kPi * 0.3f, kPi * 0.3f)
      .Union(Shape::Arc(o, s * 0.38f, s * 0.08f, -kPi * 0.32f, kPi * 0.32f));
}

Shape Slash(Vec c, float s) {
  return Shape::Capsule({c.x - s * 0.4f, c.y - s * 0.4f}, {c.x + s * 0.4f, c.y + s * 0.4f},
                        s * 0.1f);
}

Shape SlashGap(Vec c, float s) {
  // The same diagonal as Slash, but longer and more than twice as wide. Cut from a symbol before
  // Slash is added with the same c and s, it leaves a clear strip along both sides of the line.
  return Shape::Capsule({c.x - s * 0.5f, c.y - s * 0.5f}, {c.x + s * 0.5f, c.y + s * 0.5f},
                        s * 0.22f);
}

Shape Bag(Vec c, float s) {
  const Shape body = Shape::Polygon({{c.x - s * 0.36f, c.y - s * 0.14f},
                                     {c.x + s * 0.36f, c.y - s * 0.14f},
                                     {c.x + s * 0.42f, c.y + s * 0.44f},
                                     {c.x - s * 0.42f, c.y + s * 0.44f}},
                                    s * 0.06f);
  const Shape handle = Shape::Arc({c.x, c.y - s * 0.14f}, s * 0.2f, s * 0.08f, kPi, 2 * kPi);
  return body.Union(handle);
}

Shape Podium(Vec c, float s) {
  // The three steps share the bottom b. The outer ones start 0.6 w from the centre and the middle
  // one ends at 0.5 w, so a gap of 0.1 w separates them.
  const float w = s * 0.28f, b = c.y + s * 0.42f, r = s * 0.04f;
  return Shape::RoundRect(c.x - w / 2, c.y - s * 0.2f, c.x + w / 2, b, r)
      .Union(Shape::RoundRect(c.x - w * 1.6f, c.y + s * 0.02f, c.x - w * 0.6f, b, r))
      .Union(Shape::RoundRect(c.x + w * 0.6f, c.y + s * 0.14f, c.x + w * 1.6f, b, r))
      .Union(Shape::Polygon(StarPoints({c.x, c.y - s * 0.36f}, s * 0.12f, s * 0.05f, 5)));
}

Shape Star(Vec c, float s) {
  return Shape::Polygon(StarPoints({c.x, c.y + s * 0.04f}, s * 0.5f, s * 0.22f, 5), s * 0.05f);
}

Shape Cross(Vec c, float s) {
  const float h = s * 0.36f, w = s * 0.2f;
  return Shape::Capsule({c.x - h, c.y - h}, {c.x + h, c.y + h}, w)
      .Union(Shape::Capsule({c.x + h, c.y - h}, {c.x - h, c.y + h}, w));
}

Shape Check(Vec c, float s) {
  const float w = s * 0.18f;
  // Both strokes use the same corner point, so their rounded ends overlap there and leave no
  // notch.
  return Shape::Capsule({c.x - s * 0.34f, c.y + s * 0.02f}, {c.x - s * 0.1f, c.y + s * 0.26f}, w)
      .Union(
          Shape::Capsule({c.x - s * 0.1f, c.y + s * 0.26f}, {c.x + s * 0.36f, c.y - s * 0.24f}, w));
}

Shape Gear(Vec c, float s) {
  // The disc of 0.38 s is larger than the inner star radius of 0.36 s, so it fills the bottoms of
  // the notches and rounds the rim. The hole must be cut after this union, or the disc would close
  // it again.
  const Shape teeth = Shape::Polygon(StarPoints(c, s * 0.48f, s * 0.36f, 8), s * 0.03f)
                          .Union(Shape::Circle(c, s * 0.38f));
  return teeth.Subtract(Shape::Circle(c, s * 0.15f));
}

Shape Replay(Vec c, float s) {
  const float r = s * 0.3f;
  const Shape ring = Shape::Arc(c, r, s * 0.12f, -kPi * 0.35f, kPi * 1.35f);
  // Must equal the start angle of the ring, since the arrowhead is placed on that end. The ring
  // sweeps 306 degrees, from -63 to 243, and leaves its opening of 54 degrees at the top.
  const float a = -kPi * 0.35f;
  const Vec tip{c.x + std::cos(a) * r, c.y + std::sin(a) * r};
  const Shape head = Shape::Polygon({{tip.x - s * 0.2f, tip.y - s * 0.06f},
                                     {tip.x + s * 0.12f, tip.y - s * 0.2f},
                                     {tip.x + s * 0.1f, tip.y + s * 0.16f}},
                                    s * 0.03f);
  return ring.Union(head);
}

Shape Arrow(Vec c, float s, bool right) {
  // The sign mirrors the x offsets only. The shaft runs 0.07 s past the back of the head, so the
  // two overlap without a seam.
  const float d = right ? 1.0f : -1.0f;
  const Shape shaft =
      Shape::Capsule({c.x - d * s * 0.36f, c.y}, {c.x + d * s * 0.05f, c.y}, s * 0.16f);
  const Shape head = Shape::Polygon({{c.x + d * s * 0.42f, c.y},
                                     {c.x - d * s * 0.02f, c.y - s * 0.34f},
                                     {c.x - d * s * 0.02f, c.y + s * 0.34f}},
                                    s * 0.05f);
  return shaft.Union(head);
}

Shape Lock(Vec c, float s) {
  const Shape body = Shape::RoundRect(c.x - s * 0.36f, c.y - s * 0.06f, c.x + s * 0.36f,
                                      c.y + s * 0.46f, s * 0.08f);
  // The short legs carry the arc's ends down into the body, whose top is at -0.06 s; they are
  // centred on the arc's radius of 0.22 s and 0.1 s wide, like its stroke.
  const Shape shackle =
      Shape::Arc({c.x, c.y - s * 0.06f}, s * 0.22f, s * 0.1f, kPi, 2 * kPi)
          .Union(Shape::RoundRect(c.x - s * 0.27f, c.y - s * 0.08f, c.x - s * 0.17f, c.y, 0))
          .Union(Shape::RoundRect(c.x + s * 0.17f, c.y - s * 0.08f, c.x + s * 0.27f, c.y, 0));
  const Shape keyhole = Shape::Circle({c.x, c.y + s * 0.14f}, s * 0.07f)
                            .Union(Shape::RoundRect(c.x - s * 0.03f, c.y + s * 0.14f,
                                                    c.x + s * 0.03f, c.y + s * 0.3f, 1));
  return body.Union(shackle).Subtract(keyhole);
}

Shape Video(Vec c, float s) {
  const Shape body = Shape::RoundRect(c.x - s * 0.44f, c.y - s * 0.26f, c.x + s * 0.16f,
                                      c.y + s * 0.26f, s * 0.08f);
  // The narrow side of the lens starts 0.04 s beyond the body's right edge, so the two parts are
  // set apart rather than overlapped.
  const Shape lens = Shape::Polygon({{c.x + s * 0.2f, c.y - s * 0.04f},
                                     {c.x + s * 0.46f, c.y - s * 0.22f},
                                     {c.x + s * 0.46f, c.y + s * 0.22f},
                                     {c.x + s * 0.2f, c.y + s * 0.04f}},
                                    s * 0.03f);
  return body.Union(lens);
}

}  // namespace art::glyphs
