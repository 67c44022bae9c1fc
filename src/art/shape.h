#pragma once

#include <memory>
#include <vector>

namespace art {

struct Vec {
  float x = 0, y = 0;
};

inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s) {
  return {a.x * s, a.y * s};
}

/// Axis-aligned pixel box; `x1`, `y1` exclusive.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A 2D shape described by its signed distance: negative inside, positive
// outside, in pixels. Drawing turns the distance into coverage, which gives
// anti-aliased edges, outlines and soft shadows from one description.
// Shapes are cheap values (a shared immutable tree).
class Shape {
 public:
  static Shape Circle(Vec centre, float radius);
  static Shape Ellipse(Vec centre, float rx, float ry);
  /// Axis-aligned rectangle with rounded corners (radius clamped to fit).
  static Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
  /// Any simple polygon (convex or not), corners rounded by `rounding` pixels
  /// without growing the outline.
  static Shape Polygon(std::vector<Vec> points, float rounding = 0);
  /// A line from a to b with round caps.
  static Shape Capsule(Vec a, Vec b, float width);
  /// Part of a ring: centre radius `radius`, thickness `width`, from angle a0
  /// to a1 in radians (counter-clockwise on screen is negative y; angles are
  /// measured with y downward), with round caps.
  static Shape Arc(Vec centre, float radius, float width, float a0, float a1);
  /// A rotated rectangle with rounded corners.
  static Shape RotatedRect(Vec centre, float w, float h, float angle, float radius);

  Shape Union(const Shape& other) const;
  Shape Intersect(const Shape& other) const;
  Shape Subtract(const Shape& other) const;
  /// Grows (positive) or shrinks (negative) the outline by `amount` pixels.
  Shape Inflate(float amount) const;
  Shape Translate(Vec by) const;

  float Distance(Vec p) const;
  /// A box that holds every point with distance <= 0.
  Box Bounds() const;

  struct Node;

 private:
  explicit Shape(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
  std::shared_ptr<const Node> node_;
};

/// Corner points of a regular star (n points, outer and inner radius),
/// the first point straight up when `rotation` is 0.
std::vector<Vec> StarPoints(Vec centre, float outer, float inner, int n, float rotation = 0);
/// Corner points of a regular polygon, first corner straight up.
std::vector<Vec> RegularPoints(Vec centre, float radius, int n, float rotation = 0);

}  // namespace art
