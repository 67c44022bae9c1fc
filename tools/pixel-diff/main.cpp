// Compares two pictures pixel by pixel: how many pixels differ, by how much
// at most, and where. Writes the differing pixels in red over a dimmed copy
// of the first picture when a third path is given.
//
// Usage: pixel-diff A.png B.png [DIFF.png]
// Exits 0 when the pixels are equal, 1 when they differ, 2 on an error.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

SDL_Surface* LoadArgb(const char* path) {
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) {
    std::fprintf(stderr, "pixel-diff: cannot read %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return argb;
}

uint32_t At(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pixel-diff A.png B.png [DIFF.png]\n");
    return 2;
  }
  SDL_Surface* a = LoadArgb(argv[1]);
  SDL_Surface* b = LoadArgb(argv[2]);
  if (!a || !b) return 2;
  if (a->w != b->w || a->h != b->h) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
    return 1;
  }
  long differing = 0;
  int maxDelta = 0, x0 = a->w, y0 = a->h, x1 = -1, y1 = -1;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      const uint32_t pa = At(a, x, y), pb = At(b, x, y);
      if (pa == pb) continue;
      ++differing;
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(static_cast<int>((pa >> shift) & 0xff) -
                               static_cast<int>((pb >> shift) & 0xff));
        maxDelta = std::max(maxDelta, d);
      }
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (differing == 0) {
    std::printf("equal\n");
  } else {
    std::printf("%ld pixels differ, by at most %d in a channel, within x %d..%d, y %d..%d\n",
                differing, maxDelta, x0, x1, y0, y1);
  }
  if (argc > 3 && differing > 0) {
    for (int y = 0; y < a->h; ++y) {
      auto* row = static_cast<uint32_t*>(a->pixels) + y * (a->pitch / 4);
      for (int x = 0; x < a->w; ++x) {
        const uint32_t p = row[x];
        row[x] = p == At(b, x, y) ? 0xff000000u | ((p >> 2) & 0x3f3f3fu) : 0xffff0000u;
      }
    }
    if (IMG_SavePNG(a, argv[3]) != 0) std::fprintf(stderr, "pixel-diff: %s\n", IMG_GetError());
  }
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return differing == 0 ? 0 : 1;
}
