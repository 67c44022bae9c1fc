/*
 * Provides value types for points and rectangles, plus free functions that blend, limit and step
 * values. Everything works on copies and holds no shared state, so calls can come in any order.
 * Angles are in degrees at the interface and become radians only inside Rotate.
 */
#pragma once
// Small 2D math used across the engine and the game: vectors, rectangles and
// the clamping and interpolation helpers gameplay code reaches for.
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares the floats exactly, so two results that differ by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;

  /// Component-wise product.
  constexpr Vec2 Scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; compare it with a squared distance.
  constexpr float SqrLength() const { return x * x + y * y; }
  // A vector of length 1e-6 or less gives zero instead of a division by almost nothing, so the
  // result is not always of unit length.
  Vec2 Normalized() const {
    float l = Length();
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}
constexpr float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float Distance(Vec2 a, Vec2 b) {
  return (a - b).Length();
}

/// Rotates `v` by `degrees` counter-clockwise.
inline Vec2 Rotate(Vec2 v, float degrees) {
  // Turning (1, 0) by 90 degrees gives c = 0 and s = 1, hence (0, 1) up to rounding.
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// An axis-aligned rectangle given by its lower-left corner and its size.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  // All four edges count as inside, so two rectangles sharing an edge both contain the points on
  // it.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

namespace mathf {
// The upper bound is applied last, so hi wins if lo is greater than hi.
inline float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
// Because t is clamped, this never extrapolates: Lerp(10, 20, 1.5) gives 20.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * Clamp01(t);
}
// Lands exactly on the target instead of overshooting: from 2 towards 10 with maxDelta 3,
// successive calls give 5, 8, 10.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
  Vec2 d = target - current;
  float len = d.Length();
  // The second test protects the division below when the points coincide and maxDelta is negative.
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}
}  // namespace mathf

}  // namespace engine
