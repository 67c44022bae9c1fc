#pragma once
// A surface of varied colours and alphas with a software renderer drawing
// into it: blending over it shows every rounding.
#include <SDL.h>

#include <random>
#include <string>

namespace render_test {

struct NoisySurface {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  NoisySurface(Uint32 format, int width, int height, unsigned seed) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    std::mt19937 noise(seed);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int i = 0; i < width * height; ++i) pixels[i] = noise();
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~NoisySurface() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  NoisySurface(const NoisySurface&) = delete;
  NoisySurface& operator=(const NoisySurface&) = delete;
};

/// Where two 32-bit surfaces of one size differ: "" when they do not, else
/// how many pixels differ and the first of them.
inline std::string PixelsThatDiffer(const SDL_Surface* a, const SDL_Surface* b) {
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) +
                                                       static_cast<ptrdiff_t>(y) * a->pitch);
    const auto* rowB = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) +
                                                       static_cast<ptrdiff_t>(y) * b->pitch);
    for (int x = 0; x < a->w; ++x) {
      if (rowA[x] == rowB[x]) continue;
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels differ, the first at " + std::to_string(firstX) +
         ", " + std::to_string(firstY);
}

}  // namespace render_test
