/*
 * Turns a position into a colour. At reduces the point to a place between 0 and 1 along the
 * gradient, and Sample blends the two stops around it. Both read the first stop without a check,
 * so the factories put in a default one when the list is empty.
 */
#include "art/paint.h"

#include <algorithm>
#include <cmath>

namespace art {

Paint Paint::Linear(Vec from, Vec to, std::vector<ColorStop> stops) {
  Paint p;
  p.kind_ = Kind::kLinear;
  p.a_ = from;
  p.b_ = to;
  p.stops_ = std::move(stops);
  if (p.stops_.empty()) p.stops_.push_back({});
  return p;
}

Paint Paint::Radial(Vec centre, float radius, std::vector<ColorStop> stops) {
  Paint p;
  p.kind_ = Kind::kRadial;
  p.a_ = centre;
  p.radius_ = std::max(radius, 1e-3f);
  p.stops_ = std::move(stops);
  if (p.stops_.empty()) p.stops_.push_back({});
  return p;
}

Rgba Paint::Sample(float t) const {
  if (t <= stops_.front().at) return stops_.front().color;
  // The first stop at or beyond t ends the search, so stops must be listed in rising order.
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].at) {
      const float span = stops_[i].at - stops_[i - 1].at;
      const float f = span > 0 ? (t - stops_[i - 1].at) / span : 1.0f;
      return Mix(stops_[i - 1].color, stops_[i].color, f);
    }
  }
  return stops_.back().color;
}

Rgba Paint::At(Vec p) const {
  switch (kind_) {
    case Kind::kSolid:
      return stops_.front().color;
    case Kind::kLinear: {
      const Vec d = b_ - a_;
      const float len2 = d.x * d.x + d.y * d.y;
      // Projects p onto the gradient line: from (0, 0) to (10, 0), the point (4, 7) gives 40 / 100
      // = 0.4.
      const float t = len2 > 0 ? ((p.x - a_.x) * d.x + (p.y - a_.y) * d.y) / len2 : 0.0f;
      return Sample(Clamp01(t));
    }
    case Kind::kRadial: {
      const float dx = p.x - a_.x, dy = p.y - a_.y;
      return Sample(Clamp01(std::sqrt(dx * dx + dy * dy) / radius_));
    }
  }
  return {};
}

}  // namespace art
