#include "engine/render/software_triangles.h"

#include "engine/render/software_clip.h"
#include "engine/render/software_draw_observer.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Corners are kept in half pixels, as the software renderer keeps them, so a
// pixel's centre has whole coordinates. Its sums wrap around like the C ints
// they copy; done in unsigned arithmetic that is defined, not undefined.
struct HalfPixelPoint {
  int32_t x, y;
};

uint32_t U(int32_t v) {
  return static_cast<uint32_t>(v);
}
int32_t S(uint32_t v) {
  return static_cast<int32_t>(v);
}

/// A float cut toward zero to an int, as x86 converts it: values out of the
/// int range (and NaN) give the lowest int.
int32_t TruncateToInt(float v) {
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

HalfPixelPoint ToHalfPixels(const SDL_FPoint& p) {
  return {S(U(TruncateToInt(p.x)) << 1), S(U(TruncateToInt(p.y)) << 1)};
}

/// (b - a) x (c - a).
int32_t Cross(HalfPixelPoint a, HalfPixelPoint b, int32_t cx, int32_t cy) {
  return S((U(b.x) - U(a.x)) * (U(cy) - U(a.y)) - (U(b.y) - U(a.y)) * (U(cx) - U(a.x)));
}

/// Whether the edge a -> b is a top or left edge, whose pixels the triangle
/// owns (a pixel centre on an edge shared by two triangles is drawn once).
bool IsTopLeft(HalfPixelPoint a, HalfPixelPoint b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

/// Calls `paint(row, y)` for each row `y` of `rect` (inside `target`), `row`
/// pointing at the rectangle's first pixel in it; the surface is locked
/// around it when it must be.
template <typename Paint>
void PaintRows(SDL_Surface* target, const SDL_Rect& rect, Paint paint) {
  const bool mustLock = SDL_MUSTLOCK(target);
  if (mustLock && SDL_LockSurface(target) != 0) return;
  auto* row = static_cast<uint8_t*>(target->pixels) +
              static_cast<ptrdiff_t>(rect.y) * target->pitch + static_cast<ptrdiff_t>(rect.x) * 4;
  for (int y = 0; y < rect.h; ++y, row += target->pitch) paint(reinterpret_cast<uint32_t*>(row), y);
  if (mustLock) SDL_UnlockSurface(target);
}

/// One triangle of colour `c` blended over `target`, pixel for pixel as the
/// software renderer blends its temporary surface: colour c.a/256 of the way
/// from what lies under it, each part rounded down on its own.
void BlendTriangle(SDL_Surface* target, const SDL_Rect& clip, HalfPixelPoint d0, HalfPixelPoint d1,
                   HalfPixelPoint d2, SDL_Color c) {
  const int32_t signedArea = Cross(d0, d1, d2.x, d2.y);
  if (signedArea == 0 || c.a == 0) return;

  const int32_t minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
  const int32_t minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
  SDL_Rect box{minX >> 1, minY >> 1, S(U(maxX) - U(minX)) >> 1, S(U(maxY) - U(minY)) >> 1};
  const SDL_Rect whole{0, 0, target->w, target->h};
  SDL_IntersectRect(&box, &whole, &box);
  SDL_IntersectRect(&box, &clip, &box);
  if (box.w <= 0 || box.h <= 0) return;

  const bool clockwise = signedArea > 0;
  // Steps of the three edge functions for one pixel right and one down.
  uint32_t stepX0 = (U(d1.y) - U(d2.y)) << 1, stepY0 = (U(d2.x) - U(d1.x)) << 1;
  uint32_t stepX1 = (U(d2.y) - U(d0.y)) << 1, stepY1 = (U(d0.x) - U(d2.x)) << 1;
  uint32_t stepX2 = (U(d0.y) - U(d1.y)) << 1, stepY2 = (U(d1.x) - U(d0.x)) << 1;
  const int32_t px = S((U(box.x) << 1) + 1), py = S((U(box.y) << 1) + 1);
  uint32_t row0 = U(Cross(d1, d2, px, py));
  uint32_t row1 = U(Cross(d2, d0, px, py));
  uint32_t row2 = U(Cross(d0, d1, px, py));
  if (!clockwise) {
    for (uint32_t* v :
         {&stepX0, &stepY0, &stepX1, &stepY1, &stepX2, &stepY2, &row0, &row1, &row2}) {
      *v = 0u - *v;
    }
  }
  const uint32_t bias0 = IsTopLeft(d1, d2, clockwise) ? 0u : ~0u;
  const uint32_t bias1 = IsTopLeft(d2, d0, clockwise) ? 0u : ~0u;
  const uint32_t bias2 = IsTopLeft(d0, d1, clockwise) ? 0u : ~0u;

  // Each part of the result: the colour's share plus the share of what lay
  // there, both rounded down (the alpha byte's colour share is 255's).
  const uint32_t a = c.a, keep = 255u - a;
  const uint32_t share = (((a * 255u) >> 8) << 24) | (((c.r * a) >> 8) << 16) |
                         (((c.g * a) >> 8) << 8) | ((c.b * a) >> 8);
  const uint32_t opaque = (255u << 24) | (U(c.r) << 16) | (U(c.g) << 8) | c.b;

  PaintRows(target, box, [&](uint32_t* pixel, int) {
    uint32_t w0 = row0, w1 = row1, w2 = row2;
    for (int x = 0; x < box.w; ++x, w0 += stepX0, w1 += stepX1, w2 += stepX2) {
      if (S(w0 + bias0) < 0 || S(w1 + bias1) < 0 || S(w2 + bias2) < 0) continue;
      if (a == 255) {
        pixel[x] = opaque;
        continue;
      }
      const uint32_t d = pixel[x];
      pixel[x] = share + ((((d >> 24) * keep) >> 8) << 24) +
                 (((((d >> 16) & 0xff) * keep) >> 8) << 16) +
                 (((((d >> 8) & 0xff) * keep) >> 8) << 8) + (((d & 0xff) * keep) >> 8);
    }
    row0 += stepY0;
    row1 += stepY1;
    row2 += stepY2;
  });
}

/// A rectangle of colour `c` blended over `target` as the software renderer
/// fills one: corners cut toward zero, at least a pixel wide and high, the
/// colour first weighted by its alpha, every share rounded down.
void BlendRectangle(SDL_Surface* target, const SDL_Rect& clip, const SDL_FRect& r, SDL_Color c) {
  SDL_Rect rect{TruncateToInt(r.x), TruncateToInt(r.y), std::max(TruncateToInt(r.w), 1),
                std::max(TruncateToInt(r.h), 1)};
  if (!SDL_IntersectRect(&rect, &clip, &rect)) return;
  const uint32_t a = c.a, keep = 255u - a;
  const uint32_t red = c.r * a / 255, green = c.g * a / 255, blue = c.b * a / 255;
  // A surface without alpha keeps its spare byte at zero.
  const bool alpha = target->format->Amask != 0;
  PaintRows(target, rect, [&](uint32_t* pixel, int) {
    for (int x = 0; x < rect.w; ++x) {
      const uint32_t d = pixel[x];
      const uint32_t outA = alpha ? keep * (d >> 24) / 255 + a : 0;
      pixel[x] = (outA << 24) | ((keep * ((d >> 16) & 0xff) / 255 + red) << 16) |
                 ((keep * ((d >> 8) & 0xff) / 255 + green) << 8) | (keep * (d & 0xff) / 255 + blue);
    }
  });
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

/// The first of the previous triangle's corners equal to vertex `k`, else k:
/// a vertex list repeats the corners that neighbouring triangles share.
int Shared(const int prev[3], int k, const SDL_Vertex* v) {
  if (prev[0] == -1) return k;
  for (int i = 0; i < 3; ++i) {
    if (SameVertex(v[prev[i]], v[k])) return prev[i];
  }
  return k;
}

/// When triangles `prev` and `k` make an upright rectangle of one colour,
/// that rectangle (top-left corner to bottom-right).
bool AsRectangle(const int prev[3], const int k[3], const SDL_Vertex* v, SDL_FRect* rect) {
  int common = 0;
  for (int j = 0; j < 3; ++j) common += prev[j] == k[0] || prev[j] == k[1] || prev[j] == k[2];
  if (common != 2) return false;
  auto x = [&](int i) { return v[i].position.x; };
  auto y = [&](int i) { return v[i].position.y; };
  // The corner nearest the top left and the one nearest the bottom right,
  // picked the way the renderer picks them.
  int topLeft, bottomRight;
  if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1])) {
    topLeft = x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2];
  } else {
    topLeft = x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2];
  }
  if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1])) {
    bottomRight = x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2];
  } else {
    bottomRight = x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2];
  }
  auto third = [&](const int t[3]) {
    for (int j = 0; j < 2; ++j) {
      if (t[j] != topLeft && t[j] != bottomRight) return t[j];
    }
    return t[2];
  };
  auto rightAngled = [&](int c) {
    return (x(topLeft) == x(c) && y(bottomRight) == y(c)) ||
           (y(topLeft) == y(c) && x(bottomRight) == x(c));
  };
  const int c = third(k), c2 = third(prev);
  if (!rightAngled(c) || !rightAngled(c2)) return false;
  auto colour = [&](int i) {
    const SDL_Color& col = v[i].color;
    return (U(col.a) << 24) | (U(col.b) << 16) | (U(col.g) << 8) | col.r;
  };
  if (colour(topLeft) != colour(bottomRight) || colour(topLeft) != colour(c) ||
      colour(topLeft) != colour(c2)) {
    return false;
  }
  *rect = {x(topLeft), y(topLeft), x(bottomRight) - x(topLeft), y(bottomRight) - y(topLeft)};
  return true;
}

}  // namespace

bool CanBlendTrianglesInto(const SDL_Surface* target) {
  return target && target->pixels && target->format->BytesPerPixel == 4 &&
         target->format->Rmask == 0x00ff0000 && target->format->Gmask == 0x0000ff00 &&
         target->format->Bmask == 0x000000ff;
}

void FillBlendedTriangles(SDL_Renderer* sdl, SDL_Surface* target, const SDL_Vertex* v, int count) {
  if (gSoftwareDrawObserver.triangles) gSoftwareDrawObserver.triangles(sdl, v, count);
  if (count < 3) return;
  // What SDL has queued lands first.
  SDL_RenderFlush(sdl);
  const SDL_Rect clip = SoftwareDrawClip(sdl, target);
  auto triangle = [&](const int t[3]) {
    BlendTriangle(target, clip, ToHalfPixels(v[t[0]].position), ToHalfPixels(v[t[1]].position),
                  ToHalfPixels(v[t[2]].position), v[t[0]].color);
  };

  int prev[3] = {-1, -1, -1};
  for (int i = 0; i + 2 < count; i += 3) {
    const int k[3] = {Shared(prev, i, v), Shared(prev, i + 1, v), Shared(prev, i + 2, v)};
    if (prev[0] == -1) {
      std::copy(k, k + 3, prev);
      continue;
    }
    SDL_FRect rect;
    if (AsRectangle(prev, k, v, &rect)) {
      if (rect.w != 0 && rect.h != 0) BlendRectangle(target, clip, rect, v[k[0]].color);
      prev[0] = -1;
    } else {
      triangle(prev);
      std::copy(k, k + 3, prev);
    }
  }
  if (prev[0] != -1) triangle(prev);
}

}  // namespace engine
