#pragma once

#include <algorithm>
#include <cstdint>

namespace art {

// A colour with straight (not premultiplied) alpha, every channel in 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

/// Colour from 0xRRGGBB, with an optional alpha.
constexpr Rgba Hex(uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

constexpr float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

/// Straight interpolation of all four channels, t in 0..1.
constexpr Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

/// Towards white by t, alpha kept.
constexpr Rgba Lighter(Rgba c, float t) {
  Rgba m = Mix(c, Rgba{1, 1, 1, c.a}, t);
  m.a = c.a;
  return m;
}

/// Towards black by t, alpha kept.
constexpr Rgba Darker(Rgba c, float t) {
  Rgba m = Mix(c, Rgba{0, 0, 0, c.a}, t);
  m.a = c.a;
  return m;
}

constexpr Rgba WithAlpha(Rgba c, float a) {
  return {c.r, c.g, c.b, a};
}

}  // namespace art
