/*
 * Saves surfaces through SDL_image and decodes PNG bytes by way of two surfaces, the one SDL_image
 * returns and its RGBA32 copy, into a tightly packed vector; failures come back as SDL's error
 * text.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/png_file.h"

// The browser build has no libpng of its own; its SDL_image carries a small
// PNG decoder and encoder and nothing else.

namespace engine {

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  if (!surface) {
    error = "no picture";
    return false;
  }
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

DecodedPng DecodePng(std::string_view bytes) {
  DecodedPng out;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
  if (rw) SDL_RWclose(rw);
  if (!decoded) {
    out.error = IMG_GetError();
    return out;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    out.error = SDL_GetError();
    return out;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  // Surface rows may be padded, so the pitch can exceed width * 4; copying row by row leaves the
  // padding out.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace engine
