#pragma once

#include <vector>

#include "art/color.h"
#include "art/shape.h"

namespace art {

struct ColorStop {
  float at = 0;  // 0..1 along the gradient
  Rgba color;
};

// What a shape is filled with: one colour, a linear gradient between two
// points, or a radial gradient around a centre. Gradients interpolate
// between stops in straight colour.
class Paint {
 public:
  Paint(Rgba solid) : stops_{{0, solid}} {}  // NOLINT: a colour is a paint
  static Paint Linear(Vec from, Vec to, std::vector<ColorStop> stops);
  static Paint Linear(Vec from, Rgba c0, Vec to, Rgba c1) {
    return Linear(from, to, {{0, c0}, {1, c1}});
  }
  static Paint Radial(Vec centre, float radius, std::vector<ColorStop> stops);
  static Paint Radial(Vec centre, float radius, Rgba inner, Rgba outer) {
    return Radial(centre, radius, {{0, inner}, {1, outer}});
  }

  Rgba At(Vec p) const;

 private:
  enum class Kind { kSolid, kLinear, kRadial };
  Paint() = default;
  Rgba Sample(float t) const;

  Kind kind_ = Kind::kSolid;
  Vec a_, b_;
  float radius_ = 1;
  std::vector<ColorStop> stops_;
};

}  // namespace art
