/*
 * Works out where a turned picture lands and fills that box by working backwards, finding for each
 * result pixel the source pixel it comes from. BoundsOfTurn runs first: its box gives the size of
 * the destination, and its sine and cosine already describe the reverse turn. TurnPixels then
 * copies exactly for whole quarter turns and samples in fixed point for other angles. Both must
 * get the same angle and centre, since the box and the sampling are derived from them separately.
 * Nothing is kept between calls.
 */
#include "engine/render/software_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// Which quarter turn `angle` is (0 to 3), or -1 when it is not a whole
/// number of quarter turns. Such turns are exact copies, not resampled.
int QuarterTurns(double angle) {
  const int quarters = static_cast<int>(angle / 90);
  if (quarters != angle / 90) return -1;
  // Adding 4 after the first remainder brings negative turns into range: -90 gives -1, then 3,
  // while 450 gives 5, then 1.
  return ((quarters % 4) + 4) % 4;
}

// With y pointing down, a positive angle turns clockwise: at 90 degrees a point one pixel right of
// the centre ends up one pixel below it.
void Turn(double sx, double sy, double sine, double cosine, SDL_FPoint center, double* dx,
          double* dy) {
  sx -= center.x;
  sy -= center.y;
  *dx = cosine * sx - sine * sy + center.x;
  *dy = sine * sx + cosine * sy + center.y;
}

/// A whole number of quarter turns: each row of the result walks the
/// source in a straight line, as SDL's pointer walk does.
void TurnQuarters(const PixelView& src, const PixelView& dst, int quarters, bool flipX,
                  bool flipY) {
  // A mirror is made by walking the source backwards along that axis, so the steps below need no
  // flip cases of their own.
  const ptrdiff_t pitch = flipY ? -src.pitch : src.pitch;
  const ptrdiff_t bpp = flipX ? -4 : 4;
  ptrdiff_t stepX, stepY;
  int signX, signY;
  switch (quarters) {
    case 0:
      stepX = bpp;
      // The inner loop has already moved a full row of steps when this is added, so it takes those
      // back as well as going on to the next line.
      stepY = pitch - src.width * stepX;
      signX = signY = 1;
      break;
    case 1:
      // For a 3x2 source with 12-byte rows and no flip, stepX is -12, stepY is 28 and the walk
      // starts at byte 12. The first result row reads bytes 12 and 0, and the next starts at 16.
      // The result must be src.height wide, or stepY would not bring the walk back in line.
      stepX = -pitch;
      stepY = bpp - stepX * src.height;
      signX = 1;
      signY = -1;
      break;
    case 2:
      stepX = -bpp;
      stepY = -src.width * stepX - pitch;
      signX = signY = -1;
      break;
    default:
      stepX = pitch;
      stepY = -stepX * src.height - bpp;
      signX = -1;
      signY = 1;
      break;
  }
  // Reversed steps need the opposite starting corner, or the walk would leave the source at once.
  if (flipX) signX = -signX;
  if (flipY) signY = -signY;
  // This is an offset and not a pointer because it may drop below zero between rows, before stepY
  // brings it back.
  ptrdiff_t from = 0;
  if (signX < 0) from += static_cast<ptrdiff_t>(src.width - 1) * 4;
  if (signY < 0) from += static_cast<ptrdiff_t>(src.height - 1) * src.pitch;
  for (int y = 0; y < dst.height; ++y, from += stepY) {
    uint8_t* to = dst.pixels + static_cast<ptrdiff_t>(y) * dst.pitch;
    for (int x = 0; x < dst.width; ++x, from += stepX, to += 4)
      std::memcpy(to, src.pixels + from, 4);
  }
}

/// Any other turn: each result pixel's centre is taken back into the source
/// in 16.16 fixed point and, smooth, blended from the four pixels around it.
void TurnResampled(const PixelView& src, const PixelView& dst, int isin, int icos, bool flipX,
                   bool flipY, bool smooth, const SDL_Rect& rect, SDL_FPoint center) {
  const int sw = src.width - 1, sh = src.height - 1;
  const int cx = static_cast<int>(center.x * 65536.0);
  const int cy = static_cast<int>(center.y * 65536.0);
  constexpr int kHalf = 1 << 15;
  for (int y = 0; y < dst.height; ++y) {
    uint8_t* out = dst.pixels + static_cast<ptrdiff_t>(y) * dst.pitch;
    // Pixels skipped below keep this zero, which is what makes the surroundings of the turned
    // picture transparent.
    std::memset(out, 0, static_cast<size_t>(dst.width) * 4);
    const double srcX = rect.x + 0 + 0.5 - center.x;
    const double srcY = rect.y + y + 0.5 - center.y;
    // Each row starts from a freshly computed position, so the error of adding the truncated steps
    // does not build up from row to row. Taking off half a pixel turns a centre into an index:
    // with no turn, column 0 gives exactly 0.
    int sdx = static_cast<int>((icos * srcX - isin * srcY) + cx - kHalf);
    int sdy = static_cast<int>((isin * srcX + icos * srcY) + cy - kHalf);
    for (int x = 0; x < dst.width; ++x, sdx += icos, sdy += isin, out += 4) {
      // The shift rounds down for negative positions too, so a point just left of the source
      // becomes -1 and not 0.
      int dx = sdx >> 16, dy = sdy >> 16;
      if (smooth) {
        if (flipX) dx = sw - dx;
        if (flipY) dy = sh - dy;
        // Blending reads the pixel to the right and the one below, so the last column and row
        // cannot be a starting pixel.
        if (dx <= -1 || dy <= -1 || dx >= src.width - 1 || dy >= src.height - 1) continue;
        const uint8_t* p = src.pixels + static_cast<ptrdiff_t>(dy) * src.pitch + dx * 4;
        const uint8_t *c00 = p, *c01 = p + 4, *c10 = p + src.pitch, *c11 = p + src.pitch + 4;
        if (flipX) {
          std::swap(c00, c01);
          std::swap(c10, c11);
        }
        if (flipY) {
          std::swap(c00, c10);
          std::swap(c01, c11);
        }
        const int ex = sdx & 0xffff, ey = sdy & 0xffff;
        for (int i = 0; i < 4; ++i) {
          // The low 16 bits are the distance to the next pixel. With 10 and 20 and ex at 32768,
          // the sum is 10 * 32768 >> 16 = 5, plus 10, giving 15.
          const int t1 = ((((c01[i] - c00[i]) * ex) >> 16) + c00[i]) & 0xff;
          const int t2 = ((((c11[i] - c10[i]) * ex) >> 16) + c10[i]) & 0xff;
          out[i] = static_cast<uint8_t>((((t2 - t1) * ey) >> 16) + t1);
        }
      } else if (static_cast<unsigned>(dx) < static_cast<unsigned>(src.width) &&
                 static_cast<unsigned>(dy) < static_cast<unsigned>(src.height)) {
        // The range was tested before mirroring; sw - dx then stays within 0 to sw.
        if (flipX) dx = sw - dx;
        if (flipY) dy = sh - dy;
        std::memcpy(out, src.pixels + static_cast<ptrdiff_t>(dy) * src.pitch + dx * 4, 4);
      }
    }
  }
}

}  // namespace

TurnedBounds BoundsOfTurn(int width, int height, double angle, SDL_FPoint center) {
  const double radians = angle * (kPi / 180.0);
  const double sine = std::sin(radians), cosine = std::cos(radians);
  // The source box's corner pixel centres, turned.
  double x[4], y[4];
  Turn(0.5, 0.5, sine, cosine, center, &x[0], &y[0]);
  Turn(width - 0.5, 0.5, sine, cosine, center, &x[1], &y[1]);
  Turn(0.5, height - 0.5, sine, cosine, center, &x[2], &y[2]);
  Turn(width - 0.5, height - 0.5, sine, cosine, center, &x[3], &y[3]);
  // Rounding outwards keeps partly covered pixels. A 10x10 picture turned 45 degrees about (5, 5)
  // spans about -1.36 to 11.36, so the box runs from -2 to 12 and is 14 wide.
  const int minX =
      static_cast<int>(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
  const int maxX =
      static_cast<int>(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
  const int minY =
      static_cast<int>(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
  const int maxY =
      static_cast<int>(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
  TurnedBounds out;
  out.rect = {minX, minY, maxX - minX, maxY - minY};
  // The source is sampled with the reverse turn.
  out.sine = -sine;
  out.cosine = cosine;
  const int quarters = QuarterTurns(angle);
  if (quarters >= 0) {
    // Rounding would make quarter turns a pixel too big: their sizes are exact.
    if (quarters & 1) {
      out.rect.w = height;
      out.rect.h = width;
      // Exact values replace results such as a cosine of 90 degrees that is not quite zero. The
      // sine keeps the reversed sign set above.
      out.cosine = 0;
      out.sine = quarters == 1 ? -1 : 1;
    } else {
      out.rect.w = width;
      out.rect.h = height;
      out.cosine = quarters == 0 ? 1 : -1;
      out.sine = 0;
    }
  }
  return out;
}

void TurnPixels(const PixelView& source, const PixelView& turned, double angle, bool smooth,
                bool flipX, bool flipY, const TurnedBounds& bounds, SDL_FPoint center) {
  // The same test as in BoundsOfTurn, so the exact copy meets a box of exactly the size it needs.
  // This path uses neither `smooth` nor `center`.
  const int quarters = QuarterTurns(angle);
  if (quarters >= 0) {
    TurnQuarters(source, turned, quarters, flipX, flipY);
    return;
  }
  TurnResampled(source, turned, static_cast<int>(bounds.sine * 65536.0),
                static_cast<int>(bounds.cosine * 65536.0), flipX, flipY, smooth, bounds.rect,
                center);
}

}  // namespace engine
