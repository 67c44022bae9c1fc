/*
 * Builds PNG files in memory from a function that gives the colour of each pixel. EncodeRgbPng
 * collects the rows, compresses them with zlib and wraps the result in chunks, and MakeBannerPng
 * feeds it the banner drawn by Pixel.
 */
#include "banner_png.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace walletdev {
namespace {

// PNG stores its integers with the highest byte first, whatever the machine's own order.
void PutU32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  // The length counts the data alone, while the checksum below covers the type and the data.
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  out += typed;
  uLong crc =
      crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  PutU32(out, static_cast<uint32_t>(crc));
}

// Channels stay fractional while colours are mixed and are rounded once, in MakeBannerPng.
struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A deep violet sky with a golden coin and a row of stars: the wallet's offer.
Rgb Pixel(int x, int y, int w, int h) {
  double u = (x + 0.5) / w, v = (y + 0.5) / h;
  Rgb c = Mix({46, 18, 92}, {12, 110, 140}, v);
  // Distances are in pixels rather than fractions, so the coin stays round when the picture is not
  // square.
  double dx = (u - 0.5) * w, dy = (v - 0.42) * h;
  double r = std::sqrt(dx * dx + dy * dy), coin = 0.28 * w;
  if (r < coin) {
    double shade = 1.0 - 0.35 * (r / coin);
    c = {250 * shade, 196 * shade, 40 * shade};
    // The outer 18 percent of the radius gets a flat, lighter rim in place of the shading, which
    // has dropped to about 0.71 there.
    if (r > coin * 0.82) c = {255, 226, 120};
  }
  for (int i = 0; i < 5; ++i) {
    double sx = (0.18 + 0.16 * i) * w, sy = 0.78 * h;
    double ddx = std::abs(x - sx), ddy = std::abs(y - sy);
    // Each star is a diamond crossed by two thin bars. Every size depends on the width, so a wide,
    // low picture does not distort it.
    if (ddx + ddy < 0.04 * w || (ddx < 0.008 * w && ddy < 0.06 * w) ||
        (ddy < 0.008 * w && ddx < 0.06 * w)) {
      c = {255, 255, 255};
    }
  }
  return c;
}

}  // namespace

std::string MakeBannerPng(int width, int height) {
  return EncodeRgbPng(width, height, [width, height](int x, int y) {
    Rgb c = Pixel(x, y, width, height);
    return PngRgb{static_cast<uint8_t>(std::lround(c.r)), static_cast<uint8_t>(std::lround(c.g)),
                  static_cast<uint8_t>(std::lround(c.b))};
  });
}

std::string EncodeRgbPng(int width, int height, const std::function<PngRgb(int, int)>& pixel) {
  std::string raw;
  // One filter byte plus three per pixel in each row: 360 by 640 takes 640 * 1081 = 691840 bytes.
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter on this row
    for (int x = 0; x < width; ++x) {
      PngRgb c = pixel(x, y);
      raw += static_cast<char>(c.r);
      raw += static_cast<char>(c.g);
      raw += static_cast<char>(c.b);
    }
  }
  // Starts as the worst-case size; compress2 then overwrites it with the real one, which is why
  // the IDAT chunk uses packedSize and not packed.size().
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<Bytef> packed(packedSize);
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("picture could not be compressed");
  }

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header += '\x08';  // 8 bits per channel
  header += '\x02';  // RGB
  // Standard compression, standard filtering and no interlacing, which completes the 13 bytes IHDR
  // must have.
  header += std::string(3, '\0');
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace walletdev
