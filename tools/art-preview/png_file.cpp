/*
 * Lends the image's own pixel bytes to a temporary SDL surface and has SDL_image encode that, so
 * no pixels are copied.
 */
#include "png_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace arttools {

bool SavePng(const art::Image& img, const std::filesystem::path& path) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.pixels().data()), img.width(),
                                         img.height(), 32, img.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return false;
  const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
  // Frees only the surface; the pixels still belong to the image.
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace arttools
