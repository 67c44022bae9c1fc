// The outlines a hazard is drawn with: a polygon piece's rim, shade and face
// are its outline moved in by even amounts on every side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenes/main/shape_renderer.h"

namespace {

using engine::Vec2;

/// Signed distance of `p` from the line through `a` and `b`, positive to the
/// left of a -> b.
float LeftOf(Vec2 a, Vec2 b, Vec2 p) {
  const Vec2 d = b - a;
  return (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / d.Length();
}

float Area(const std::vector<Vec2>& pts) {
  float twice = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

struct InsetCase {
  std::string name;
  std::vector<Vec2> points;
  float inset;
};

TEST(InsetPolygon, EveryEdgeMovesByTheInsetWhateverItsLengthOrTheWindingOrTheSign) {
  const std::vector<Vec2> arm{{-0.15f, -0.25f}, {2.4f, -0.25f}, {2.4f, 0.25f}, {-0.15f, 0.25f}};
  const std::vector<Vec2> armClockwise(arm.rbegin(), arm.rend());
  const std::vector<Vec2> wedge{{-0.6f, -0.4f}, {0.6f, -0.4f}, {0, 0.6f}};
  const std::vector<Vec2> hexagon{{1, 0},  {0.5f, 0.87f},   {-0.5f, 0.87f},
                                  {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}};
  const std::vector<InsetCase> cases{
      {"long thin arm, rim", arm, 0.07f},
      {"long thin arm, face", arm, 0.112f},
      {"arm wound clockwise", armClockwise, 0.07f},
      {"arm's halo, outward", arm, -0.042f},
      {"wedge", wedge, 0.1f},
      {"hexagon", hexagon, 0.2f},
  };
  for (const InsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vec2> out = scenes::InsetPolygon(c.points, c.inset);
    ASSERT_EQ(out.size(), c.points.size());
    const float inward = Area(c.points) > 0 ? 1.0f : -1.0f;
    const size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
      const Vec2 prev = c.points[(i + n - 1) % n], here = c.points[i], next = c.points[(i + 1) % n];
      // The corner lies on both of its edges, each moved in by the inset.
      EXPECT_NEAR(inward * LeftOf(prev, here, out[i]), c.inset, 1e-4f) << "corner " << i;
      EXPECT_NEAR(inward * LeftOf(here, next, out[i]), c.inset, 1e-4f) << "corner " << i;
    }
    EXPECT_GT(Area(out) * Area(c.points), 0) << "the outline keeps its winding";
  }
}

TEST(InsetPolygon, ShrunkPastItsMiddleItBecomesASmallCopyInside) {
  const std::vector<Vec2> arm{{-0.15f, -0.25f}, {2.4f, -0.25f}, {2.4f, 0.25f}, {-0.15f, 0.25f}};
  const std::vector<Vec2> out = scenes::InsetPolygon(arm, 0.4f);
  ASSERT_EQ(out.size(), arm.size());
  EXPECT_GT(Area(out), 0);
  EXPECT_LT(Area(out), Area(arm) * 0.05f);
  for (const Vec2& p : out) {
    EXPECT_GT(p.x, -0.15f);
    EXPECT_LT(p.x, 2.4f);
    EXPECT_GT(p.y, -0.25f);
    EXPECT_LT(p.y, 0.25f);
  }
}

}  // namespace
