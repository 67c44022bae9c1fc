/*
 * Turns the bytes of a PNG into pixels no larger than the screen, and those into a sprite.
 * DecodeAdPixels checks the length, the signature and the sides given in the header before it
 * calls the PNG decoder, then passes an oversized result through ShrinkRgba. MakeAdPicture is a
 * step of its own, so that the decode can run on a worker and the sprite still be made on the main
 * thread. A refusal travels as the error text of AdPixels, which MakeAdPicture hands on in
 * AdPicture.
 */
#include "platform/ads/ad_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/png_file.h"
#include "engine/render/sprite.h"

namespace platform::ads {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the IHDR chunk's length and type, then width and height.
constexpr size_t kHeaderBytes = 8 + 8 + 8;

// PNG stores its numbers high byte first: 00 00 04 38 reads as 1080. Nothing is bounds-checked
// here, so the caller must know that four bytes exist from `at`.
uint32_t ReadU32(std::string_view bytes, size_t at) {
  auto b = [&](size_t i) {
    // Plain char may be signed; without the step through unsigned char a byte of 0x80 or more
    // would fill the upper bits with ones.
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
  };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

AdPixels Refuse(std::string why) {
  AdPixels out;
  out.error = std::move(why);
  return out;
}

}  // namespace

std::vector<uint8_t> ShrinkRgba(const std::vector<uint8_t>& rgba, int width, int height,
                                int toWidth, int toHeight) {
  std::vector<uint8_t> out(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight) * 4);
  // Source columns of each destination column, worked out once.
  std::vector<int> colStart(static_cast<size_t>(toWidth) + 1);
  for (int x = 0; x <= toWidth; ++x) {
    // Entries x and x + 1 bound the source columns of destination column x: 5 columns shrunk to 2
    // give 0, 2, 5, so the first averages two columns and the second three. No source column is
    // skipped or used twice.
    colStart[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * width / toWidth);
  }
  std::vector<uint64_t> sums(static_cast<size_t>(toWidth) * 4);
  std::vector<uint32_t> counts(static_cast<size_t>(toWidth));
  for (int y = 0; y < toHeight; ++y) {
    const int y0 = static_cast<int>(static_cast<int64_t>(y) * height / toHeight);
    const int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * height / toHeight));
    std::fill(sums.begin(), sums.end(), 0);
    std::fill(counts.begin(), counts.end(), 0);
    for (int sy = y0; sy < y1; ++sy) {
      const uint8_t* row = rgba.data() + static_cast<size_t>(sy) * static_cast<size_t>(width) * 4;
      for (int x = 0; x < toWidth; ++x) {
        const int x0 = colStart[static_cast<size_t>(x)];
        const int x1 = std::max(x0 + 1, colStart[static_cast<size_t>(x) + 1]);
        uint64_t* s = &sums[static_cast<size_t>(x) * 4];
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* p = row + static_cast<size_t>(sx) * 4;
          const uint64_t a = p[3];
          // Colours are summed times their alpha, so the hidden colour of a transparent pixel does
          // not bleed into the edges.
          s[0] += p[0] * a;
          s[1] += p[1] * a;
          s[2] += p[2] * a;
          s[3] += a;
        }
        counts[static_cast<size_t>(x)] += static_cast<uint32_t>(x1 - x0);
      }
    }
    uint8_t* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(toWidth) * 4;
    for (int x = 0; x < toWidth; ++x) {
      const uint64_t* s = &sums[static_cast<size_t>(x) * 4];
      const uint64_t n = counts[static_cast<size_t>(x)];
      uint8_t* d = dst + static_cast<size_t>(x) * 4;
      // Dividing by the summed alpha undoes the weighting, with half the divisor added to round.
      // An opaque red pixel averaged with a transparent one stays red 255, at alpha (255 + 1) / 2
      // = 128. Where all the alpha is 0, the colour is set to 0 instead of dividing by zero.
      for (int c = 0; c < 3; ++c) d[c] = s[3] ? static_cast<uint8_t>((s[c] + s[3] / 2) / s[3]) : 0;
      d[3] = static_cast<uint8_t>((s[3] + n / 2) / n);
    }
  }
  return out;
}

AdPixels DecodeAdPixels(std::string_view bytes) {
  if (bytes.size() > kMaxPictureBytes) {
    return Refuse("picture of " + std::to_string(bytes.size()) + " bytes is over the cap of " +
                  std::to_string(kMaxPictureBytes));
  }
  // The length test has to come first: the tests after it and the two reads below reach up to byte
  // 24.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kPngSignature, 8) != 0 ||
      bytes.substr(12, 4) != "IHDR") {
    return Refuse("picture is not a PNG");
  }
  const uint32_t width = ReadU32(bytes, 16), height = ReadU32(bytes, 20);
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return Refuse("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels is outside 1 to " + std::to_string(kMaxPictureSide) + " a side");
  }

  engine::DecodedPng decoded = engine::DecodePng(bytes);
  if (!decoded.ok()) return Refuse("PNG cannot be decoded: " + decoded.error);
  AdPixels out;
  // The 1.0 keeps small pictures from being enlarged. A 2160 x 1920 picture gives 0.5 and 1.0, so
  // it is kept at 1080 x 960.
  const double scale = std::min({1.0, static_cast<double>(kMaxShownWidth) / decoded.width,
                                 static_cast<double>(kMaxShownHeight) / decoded.height});
  if (scale < 1.0) {
    // A very thin picture could round to no pixels: 4096 x 1 scales by about 0.26, and its height
    // is held at 1.
    out.width = std::max(1, static_cast<int>(std::lround(decoded.width * scale)));
    out.height = std::max(1, static_cast<int>(std::lround(decoded.height * scale)));
    out.rgba = ShrinkRgba(decoded.rgba, decoded.width, decoded.height, out.width, out.height);
  } else {
    out.width = decoded.width;
    out.height = decoded.height;
    out.rgba = std::move(decoded.rgba);
  }
  return out;
}

AdPicture MakeAdPicture(AdPixels pixels, const std::string& name) {
  AdPicture out;
  if (!pixels.ok()) {
    out.error = pixels.error.empty() ? "picture has no pixels" : std::move(pixels.error);
    return out;
  }
  out.sprite =
      engine::Sprite::FromPixels(name, pixels.width, pixels.height, std::move(pixels.rgba));
  return out;
}

AdPicture DecodeAdPicture(std::string_view bytes, const std::string& name) {
  return MakeAdPicture(DecodeAdPixels(bytes), name);
}

}  // namespace platform::ads
