/*
 * Checks a picture's byte count, signature and header dimensions before the full PNG decoder runs,
 * then wraps the decoded pixels in a sprite. A refusal at any step returns a reason and no sprite.
 */
#include "platform/ads/ad_picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/png_file.h"
#include "engine/render/sprite.h"

namespace platform::ads {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the IHDR chunk's length and type, then width and height.
constexpr size_t kHeaderBytes = 8 + 8 + 8;

// PNG stores integers big-endian, so bytes 00 00 02 00 give 512. The unsigned char cast stops
// bytes from 0x80 up being sign-extended. The caller ensures four bytes exist at `at`.
uint32_t ReadU32(std::string_view bytes, size_t at) {
  auto b = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
  };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

AdPicture Refuse(std::string why) {
  AdPicture out;
  out.error = std::move(why);
  return out;
}

}  // namespace

AdPicture DecodeAdPicture(std::string_view bytes, const std::string& name) {
  if (bytes.size() > kMaxPictureBytes) {
    return Refuse("picture of " + std::to_string(bytes.size()) + " bytes is over the cap of " +
                  std::to_string(kMaxPictureBytes));
  }
  // The length test must come first: it keeps the signature compare and the reads at 16 and 20
  // inside the 24 header bytes.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kPngSignature, 8) != 0 ||
      bytes.substr(12, 4) != "IHDR") {
    return Refuse("picture is not a PNG");
  }
  const uint32_t width = ReadU32(bytes, 16), height = ReadU32(bytes, 20);
  // The byte cap does not bound memory, since a small file can declare huge sides. At 4096 x 4096,
  // four bytes a pixel already take 64 MiB.
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return Refuse("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels is outside 1 to " + std::to_string(kMaxPictureSide) + " a side");
  }

  engine::DecodedPng decoded = engine::DecodePng(bytes);
  if (!decoded.ok()) return Refuse("PNG cannot be decoded: " + decoded.error);
  AdPicture out;
  out.sprite =
      engine::Sprite::FromPixels(name, decoded.width, decoded.height, std::move(decoded.rgba));
  return out;
}

}  // namespace platform::ads
