#include "scenes/main/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/transform.h"

namespace scenes {

namespace {

constexpr int kCircleSides = 32;

engine::Color Shade(engine::Color c, float factor) {
  return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
          std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

engine::Color Lighten(engine::Color c, float amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

engine::Vec2 Centroid(const std::vector<engine::Vec2>& pts) {
  engine::Vec2 sum{0, 0};
  for (const engine::Vec2& p : pts) sum = sum + p;
  return pts.empty() ? sum : sum / static_cast<float>(pts.size());
}

float SignedArea(const std::vector<engine::Vec2>& pts) {
  float twice = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const engine::Vec2& a = pts[i];
    const engine::Vec2& b = pts[(i + 1) % pts.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

}  // namespace

std::vector<engine::Vec2> InsetPolygon(const std::vector<engine::Vec2>& pts, float inset) {
  // Every edge moves `inset` along its inward normal and each corner goes to
  // where its two moved edges meet, so a long thin piece gets as wide a rim
  // on its long sides as on its ends.
  const size_t n = pts.size();
  const float area = SignedArea(pts);
  if (n < 3 || area == 0) return pts;
  const float turn = area > 0 ? 1.0f : -1.0f;  // inward is to the left when counter-clockwise
  auto inward = [&](const engine::Vec2& from, const engine::Vec2& to) {
    const engine::Vec2 d = to - from;
    const float len = d.Length();
    return len > 0 ? engine::Vec2{-d.y, d.x} * (turn / len) : engine::Vec2{0, 0};
  };
  std::vector<engine::Vec2> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec2& prev = pts[(i + n - 1) % n];
    const engine::Vec2& here = pts[i];
    const engine::Vec2& next = pts[(i + 1) % n];
    const engine::Vec2 a = inward(prev, here), b = inward(here, next);
    // A corner sharper than about 20 degrees would shoot far out: cap it.
    const float meet = std::max(1.0f + a.x * b.x + a.y * b.y, 0.06f);
    out.push_back(here + (a + b) * (inset / meet));
  }
  // Shrunk past its middle the outline turns inside out: then a small copy
  // of the piece round its centre stands in.
  if (inset > 0 && SignedArea(out) * area <= 0) {
    const engine::Vec2 c = Centroid(pts);
    out.clear();
    for (const engine::Vec2& p : pts) out.push_back(c + (p - c) * 0.1f);
  }
  return out;
}

std::vector<engine::Vec2> ShapeRenderer::Outline(float inset) const {
  std::vector<engine::Vec2> out;
  switch (shape) {
    case Shape::kBox: {
      const float hx = std::max(size.x * 0.5f - inset, 0.01f);
      const float hy = std::max(size.y * 0.5f - inset, 0.01f);
      out = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
      break;
    }
    case Shape::kCircle: {
      const float r = std::max(radius - inset, 0.01f);
      for (int i = 0; i < kCircleSides; ++i) {
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / kCircleSides;
        out.push_back({r * std::cos(a), r * std::sin(a)});
      }
      break;
    }
    case Shape::kPolygon:
      out = InsetPolygon(points, inset);
      break;
  }
  return out;
}

void ShapeRenderer::BuildOutlines() {
  rimOutline_ = Outline(0);
  if (look == Look::kScenery) return;
  // The halo lies outside the collider: it is light, not substance.
  haloOutline_ = Outline(-rim * 0.6f);
  shadeOutline_ = Outline(rim);
  // The face sits high on the shaded body, leaving a darker lip below.
  faceOutline_ = Outline(rim * 1.6f);
  engine::Vec2 lift{0, 0};
  if (shape == Shape::kBox) lift = {0, std::min(size.y * 0.08f, rim * 0.6f)};
  if (shape == Shape::kCircle) lift = {-radius * 0.06f, radius * 0.08f};
  for (engine::Vec2& p : faceOutline_) p = p + lift;
  // A highlight on the upper part of the face, following the piece's turn.
  shineOutline_ = Outline(rim * 2.6f);
  const engine::Vec2 c = Centroid(shineOutline_);
  engine::Vec2 shine{0, 0};
  if (shape == Shape::kBox) shine = {0, size.y * 0.2f};
  if (shape == Shape::kCircle) shine = {-radius * 0.25f, radius * 0.25f};
  for (engine::Vec2& p : shineOutline_) p = c + (p - c) * 0.5f + shine;
  if (pivot) {
    const float r = std::max(rim * 1.1f, 0.06f);
    for (int i = 0; i < 12; ++i) {
      const float a = 2.0f * engine::kPi * static_cast<float>(i) / 12;
      pivotOutline_.push_back({r * std::cos(a), r * std::sin(a)});
    }
  }
}

void ShapeRenderer::Draw(engine::DrawContext& context) {
  if (rimOutline_.empty()) BuildOutlines();
  const engine::Affine2 toWorld = transform().localToWorld();
  auto fill = [&](const std::vector<engine::Vec2>& local, engine::Color colour) {
    if (local.size() < 3) return;
    triangles_.clear();
    const engine::Vec2 first = context.WorldToScreen(toWorld.Apply(local[0]));
    for (size_t i = 1; i + 1 < local.size(); ++i) {
      triangles_.push_back(first);
      triangles_.push_back(context.WorldToScreen(toWorld.Apply(local[i])));
      triangles_.push_back(context.WorldToScreen(toWorld.Apply(local[i + 1])));
    }
    context.FillTriangles(triangles_, colour);
  };
  const engine::Color face = DrawColor();
  if (look == Look::kScenery) {
    fill(rimOutline_, face.WithAlpha(face.a * 0.4f));
    return;
  }
  fill(haloOutline_, engine::Color::Hex(0xfff4dc, face.a * 0.85f));
  fill(rimOutline_, engine::Color::Hex(0x141830, face.a));
  fill(shadeOutline_, Shade(face, 0.6f));
  fill(faceOutline_, face);
  fill(shineOutline_, Lighten(face, 0.45f).WithAlpha(face.a * 0.7f));
  fill(pivotOutline_, engine::Color::Hex(0x141830, face.a));
}

}  // namespace scenes
