/*
 * Describes shapes as trees of nodes and answers two questions about them: the signed distance
 * from a point to the edge, negative inside, and a box around the shape. The combining methods
 * build a new node that shares the existing ones by pointer, so their operands stay unchanged.
 * Evaluate and NodeBounds walk the same tree with a case for each kind, so a new kind needs a case
 * in both. Union stores the boxes of its parts when it is built, and Evaluate uses them to skip
 * far parts.
 */
#include "art/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace art {

struct Shape::Node {
  enum class Kind {
    kCircle,
    kEllipse,
    kRoundRect,
    kPolygon,
    kCapsule,
    kArc,
    kUnion,
    kIntersect,
    kSubtract,
    kInflate,
    kTranslate,
    kUnionList
  };
  // The kind decides what the fields below mean: a round rectangle keeps two corners in a and b,
  // an ellipse its radii in b, and an arc the centres of its end caps in points.
  Kind kind;
  Vec a, b;            // centre / corners / end points / translation
  float r = 0, w = 0;  // radius, width or rounding
  float a0 = 0, a1 = 0;
  std::vector<Vec> points;
  std::shared_ptr<const Node> left, right;
  std::vector<std::shared_ptr<const Node>> parts;  // union of many parts
  // Entry i is the box of parts[i], so both vectors must grow together.
  std::vector<Box> partBounds;
};

namespace {

using Node = Shape::Node;
using Kind = Node::Kind;

float Length(Vec v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}

float SegmentDistance(Vec p, Vec a, Vec b) {
  const Vec pa = p - a, ba = b - a;
  const float len2 = Dot(ba, ba);
  // Clamping picks the nearest end when p lies beyond the segment: from (0, 0) to (10, 0), the
  // point (13, 4) gives h = 1 and distance 5. A segment of no length acts as a point.
  const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(pa - ba * h);
}

float PolygonDistance(const std::vector<Vec>& v, Vec p) {
  float d = std::numeric_limits<float>::max();
  bool inside = false;
  // j trails i and starts at the last vertex, so the closing edge is measured too.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, v[j], v[i]));
    // Even-odd crossing test for the sign.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      // Horizontal edges never get here: the first comparison needs ends on different sides of
      // p.y, which also keeps the division from meeting zero.
      inside = !inside;
    }
  }
  return inside ? -d : d;
}

// The turn from b to a in the direction of growing angles, within one full turn. For a = 0.5 and b
// = 1, fmod gives -0.5 and the correction about 5.78.
float AngleDiff(float a, float b) {
  float d = std::fmod(a - b, 2 * std::numbers::pi_v<float>);
  if (d < 0) d += 2 * std::numbers::pi_v<float>;
  return d;
}

float Evaluate(const Node& n, Vec p) {
  switch (n.kind) {
    case Kind::kCircle:
      return Length(p - n.a) - n.r;
    case Kind::kEllipse: {
      // Scaled-circle estimate: exact on the axes, good enough for soft edges.
      const Vec q{(p.x - n.a.x) / n.b.x, (p.y - n.a.y) / n.b.y};
      return (Length(q) - 1.0f) * std::min(n.b.x, n.b.y);
    }
    case Kind::kRoundRect: {
      const Vec c{(n.a.x + n.b.x) * 0.5f, (n.a.y + n.b.y) * 0.5f};
      // Measures against a box shrunk by the radius, then subtracts the radius to round the
      // corners. For a 20 by 10 box with radius 2, half is (8, 3) and the centre gives -3 - 2 =
      // -5.
      const Vec half{(n.b.x - n.a.x) * 0.5f - n.r, (n.b.y - n.a.y) * 0.5f - n.r};
      const Vec q{std::abs(p.x - c.x) - half.x, std::abs(p.y - c.y) - half.y};
      const Vec outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
      return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - n.r;
    }
    case Kind::kPolygon:
      return PolygonDistance(n.points, p) - n.r;
    case Kind::kCapsule:
      return SegmentDistance(p, n.a, n.b) - n.w * 0.5f;
    case Kind::kArc: {
      const Vec d = p - n.a;
      const float angle = std::atan2(d.y, d.x);
      // Needs its own test, since AngleDiff brings a full turn back to about 0 and the ring would
      // shrink to a sliver.
      if (n.a1 - n.a0 >= 2 * std::numbers::pi_v<float> * 0.9999f) {
        return std::abs(Length(d) - n.r) - n.w * 0.5f;  // a full ring
      }
      const float span = AngleDiff(n.a1, n.a0);
      if (AngleDiff(angle, n.a0) <= span) return std::abs(Length(d) - n.r) - n.w * 0.5f;
      // Outside the swept angle: the nearer of the two round caps.
      return std::min(Length(p - n.points[0]), Length(p - n.points[1])) - n.w * 0.5f;
    }
    case Kind::kUnion:
      return std::min(Evaluate(*n.left, p), Evaluate(*n.right, p));
    case Kind::kIntersect:
      return std::max(Evaluate(*n.left, p), Evaluate(*n.right, p));
    case Kind::kSubtract:
      // Negating a distance swaps inside and outside, so the maximum keeps what is in the left
      // shape and not in the right.
      return std::max(Evaluate(*n.left, p), -Evaluate(*n.right, p));
    case Kind::kUnionList: {
      // Parts whose box is already farther than the best distance cannot win.
      float best = std::numeric_limits<float>::max();
      for (size_t i = 0; i < n.parts.size(); ++i) {
        const Box& b = n.partBounds[i];
        const float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
        const float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
        const float boxDist2 = dx * dx + dy * dy;
        // Squares are compared to avoid a root: with best = 5, a box 3 across and 4 down gives 25
        // and is skipped. Once best is zero or negative, only parts whose box contains p are still
        // measured, as they may lie deeper.
        if (best > 0 ? boxDist2 >= best * best : boxDist2 > 0) continue;
        best = std::min(best, Evaluate(*n.parts[i], p));
      }
      return best;
    }
    case Kind::kInflate:
      return Evaluate(*n.left, p) - n.r;
    case Kind::kTranslate:
      // Moves the point the opposite way instead of moving the shape.
      return Evaluate(*n.left, p - n.a);
  }
  return std::numeric_limits<float>::max();
}

Box Grow(Box b, float by) {
  return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

Box NodeBounds(const Node& n) {
  switch (n.kind) {
    case Kind::kCircle:
      return {n.a.x - n.r, n.a.y - n.r, n.a.x + n.r, n.a.y + n.r};
    case Kind::kEllipse:
      return {n.a.x - n.b.x, n.a.y - n.b.y, n.a.x + n.b.x, n.a.y + n.b.y};
    case Kind::kRoundRect:
      return {n.a.x, n.a.y, n.b.x, n.b.y};
    case Kind::kPolygon: {
      Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
      for (Vec v : n.points) {
        b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x), std::max(b.y1, v.y)};
      }
      // A rounded polygon stores its inset outline, so the rounding is added back here.
      return Grow(b, n.r);
    }
    case Kind::kCapsule:
      return Grow({std::min(n.a.x, n.b.x), std::min(n.a.y, n.b.y), std::max(n.a.x, n.b.x),
                   std::max(n.a.y, n.b.y)},
                  n.w * 0.5f);
    case Kind::kArc:
      // Covers the whole ring whatever the swept angle, so a short arc gets a larger box than it
      // fills.
      return Grow({n.a.x - n.r, n.a.y - n.r, n.a.x + n.r, n.a.y + n.r}, n.w * 0.5f);
    case Kind::kUnion: {
      const Box l = NodeBounds(*n.left), r = NodeBounds(*n.right);
      return {std::min(l.x0, r.x0), std::min(l.y0, r.y0), std::max(l.x1, r.x1),
              std::max(l.y1, r.y1)};
    }
    case Kind::kIntersect: {
      const Box l = NodeBounds(*n.left), r = NodeBounds(*n.right);
      // Boxes that do not overlap give a reversed box, with x0 above x1 or y0 above y1.
      return {std::max(l.x0, r.x0), std::max(l.y0, r.y0), std::min(l.x1, r.x1),
              std::min(l.y1, r.y1)};
    }
    case Kind::kSubtract:
      return NodeBounds(*n.left);
    case Kind::kUnionList: {
      // Union adds at least one part from each side, so the list has a first box.
      Box u = n.partBounds.front();
      for (const Box& b : n.partBounds) {
        u = {std::min(u.x0, b.x0), std::min(u.y0, b.y0), std::max(u.x1, b.x1),
             std::max(u.y1, b.y1)};
      }
      return u;
    }
    case Kind::kInflate:
      // A negative amount shrinks the shape but keeps the child's box, which still holds it.
      return Grow(NodeBounds(*n.left), std::max(n.r, 0.0f));
    case Kind::kTranslate: {
      const Box b = NodeBounds(*n.left);
      return {b.x0 + n.a.x, b.y0 + n.a.y, b.x1 + n.a.x, b.y1 + n.a.y};
    }
  }
  return {};
}

std::shared_ptr<Node> Make(Kind kind) {
  auto n = std::make_shared<Node>();
  n->kind = kind;
  return n;
}

}  // namespace

Shape Shape::Circle(Vec centre, float radius) {
  auto n = Make(Kind::kCircle);
  n->a = centre;
  n->r = radius;
  return Shape(n);
}

Shape Shape::Ellipse(Vec centre, float rx, float ry) {
  auto n = Make(Kind::kEllipse);
  n->a = centre;
  // Evaluate divides by both radii, so neither may be zero.
  n->b = {std::max(rx, 0.01f), std::max(ry, 0.01f)};
  return Shape(n);
}

Shape Shape::RoundRect(float x0, float y0, float x1, float y1, float radius) {
  auto n = Make(Kind::kRoundRect);
  n->a = {std::min(x0, x1), std::min(y0, y1)};
  n->b = {std::max(x0, x1), std::max(y0, y1)};
  // The corners are sorted first, so the upper limit is not negative. A 20 by 10 box takes a
  // radius of at most 5.
  n->r = std::clamp(radius, 0.0f, std::min(n->b.x - n->a.x, n->b.y - n->a.y) * 0.5f);
  return Shape(n);
}

Shape Shape::Polygon(std::vector<Vec> points, float rounding) {
  if (points.empty()) points.push_back({});
  auto n = Make(Kind::kPolygon);
  if (rounding > 0 && points.size() >= 3) {
    // Rounding without growth: move every edge inward by `rounding`, then
    // measure the distance to that smaller outline minus `rounding`.
    float area = 0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      // Adds up twice the signed area. Only the sign is used: it tells which way the points wind,
      // so either order works.
      area += points[j].x * points[i].y - points[i].x * points[j].y;
    }
    const float side = area > 0 ? 1.0f : -1.0f;
    std::vector<Vec> inner;
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec prev = points[(i + points.size() - 1) % points.size()];
      const Vec cur = points[i];
      const Vec next = points[(i + 1) % points.size()];
      auto inward = [side](Vec from, Vec to) {
        const Vec e = to - from;
        const float len = std::max(Length(e), 1e-6f);
        return Vec{-e.y / len * side, e.x / len * side};
      };
      const Vec n1 = inward(prev, cur), n2 = inward(cur, next);
      // The moved edges meet along n1 + n2, scaled by 1 / (1 + n1·n2). At a square's corner (0,
      // 0), with normals (1, 0) and (0, 1) and rounding 2, the point moves to (2, 2). At a sharp
      // spike the divisor nears zero, and the floor of 0.1 limits the move.
      const float k = std::max(1.0f + Dot(n1, n2), 0.1f);
      inner.push_back(cur + (n1 + n2) * (rounding / k));
    }
    n->points = std::move(inner);
    n->r = rounding;
  } else {
    n->points = std::move(points);
  }
  return Shape(n);
}

Shape Shape::Capsule(Vec a, Vec b, float width) {
  auto n = Make(Kind::kCapsule);
  n->a = a;
  n->b = b;
  n->w = width;
  return Shape(n);
}

Shape Shape::Arc(Vec centre, float radius, float width, float a0, float a1) {
  auto n = Make(Kind::kArc);
  n->a = centre;
  n->r = radius;
  n->w = width;
  n->a0 = a0;
  n->a1 = a1;
  // The cap centres are worked out once here, since Evaluate needs them for each point outside the
  // swept angle.
  n->points = {{centre.x + std::cos(a0) * radius, centre.y + std::sin(a0) * radius},
               {centre.x + std::cos(a1) * radius, centre.y + std::sin(a1) * radius}};
  return Shape(n);
}

Shape Shape::RotatedRect(Vec centre, float w, float h, float angle, float radius) {
  const float c = std::cos(angle), s = std::sin(angle);
  std::vector<Vec> pts;
  for (Vec corner :
       {Vec{-w / 2, -h / 2}, Vec{w / 2, -h / 2}, Vec{w / 2, h / 2}, Vec{-w / 2, h / 2}}) {
    // With y pointing down, a positive angle turns the rectangle clockwise on screen.
    pts.push_back({centre.x + corner.x * c - corner.y * s, centre.y + corner.x * s + corner.y * c});
  }
  return Polygon(std::move(pts), radius);
}

Shape Shape::Union(const Shape& other) const {
  // Unions are kept flat, each part with its box, so that a distance query
  // can skip the far parts of a large composite (clouds, lettering).
  auto n = Make(Kind::kUnionList);
  for (const auto& side : {node_, other.node_}) {
    // Splices in the parts of an existing list instead of nesting it: a three-part and a two-part
    // union give five direct parts, and their boxes are copied without being measured again.
    if (side->kind == Kind::kUnionList) {
      n->parts.insert(n->parts.end(), side->parts.begin(), side->parts.end());
      n->partBounds.insert(n->partBounds.end(), side->partBounds.begin(), side->partBounds.end());
    } else {
      n->parts.push_back(side);
      n->partBounds.push_back(NodeBounds(*side));
    }
  }
  return Shape(n);
}

Shape Shape::Intersect(const Shape& other) const {
  auto n = Make(Kind::kIntersect);
  n->left = node_;
  n->right = other.node_;
  return Shape(n);
}

Shape Shape::Subtract(const Shape& other) const {
  auto n = Make(Kind::kSubtract);
  n->left = node_;
  n->right = other.node_;
  return Shape(n);
}

Shape Shape::Inflate(float amount) const {
  auto n = Make(Kind::kInflate);
  n->left = node_;
  n->r = amount;
  return Shape(n);
}

Shape Shape::Translate(Vec by) const {
  auto n = Make(Kind::kTranslate);
  n->left = node_;
  n->a = by;
  return Shape(n);
}

float Shape::Distance(Vec p) const {
  return Evaluate(*node_, p);
}
Box Shape::Bounds() const {
  return NodeBounds(*node_);
}

std::vector<Vec> StarPoints(Vec centre, float outer, float inner, int n, float rotation) {
  std::vector<Vec> pts;
  for (int i = 0; i < n * 2; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    // Minus a quarter turn puts the first tip at the top, as y points down. Tips and notches
    // alternate in steps of pi / n, so five tips give ten points 36 degrees apart.
    const float a = rotation - std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / n;
    pts.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
  }
  return pts;
}

std::vector<Vec> RegularPoints(Vec centre, float radius, int n, float rotation) {
  std::vector<Vec> pts;
  for (int i = 0; i < n; ++i) {
    // Starts at the top and goes clockwise: n = 4 without rotation gives top, right, bottom, left.
    const float a =
        rotation - std::numbers::pi_v<float> / 2 + i * 2 * std::numbers::pi_v<float> / n;
    pts.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
  }
  return pts;
}

}  // namespace art
