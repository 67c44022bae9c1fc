#pragma once
// A surface of varied colours and alphas with a software renderer drawing
// into it: blending over it shows every rounding.
#include <SDL.h>

#include <random>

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

}  // namespace render_test
