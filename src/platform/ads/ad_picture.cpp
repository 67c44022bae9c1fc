#include "platform/ads/ad_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/sprite.h"

namespace platform::ads {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the IHDR chunk's length and type, then width and height.
constexpr size_t kHeaderBytes = 8 + 8 + 8;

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
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kPngSignature, 8) != 0 ||
      bytes.substr(12, 4) != "IHDR") {
    return Refuse("picture is not a PNG");
  }
  const uint32_t width = ReadU32(bytes, 16), height = ReadU32(bytes, 20);
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return Refuse("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels is outside 1 to " + std::to_string(kMaxPictureSide) + " a side");
  }

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!decoded) return Refuse(std::string("PNG cannot be decoded: ") + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return Refuse(std::string("PNG cannot be converted: ") + SDL_GetError());

  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  AdPicture out;
  out.sprite = engine::Sprite::FromPixels(name, rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace platform::ads
