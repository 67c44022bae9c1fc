#pragma once
// Turning and mirroring 32-bit pictures the way SDL's software renderer does
// for a turned copy, into memory the caller keeps between draws (SDL makes
// and frees new surfaces for every such copy).
#include <cstdint>

#include <SDL.h>

namespace engine {

/// Where a picture of `width` x `height` lands once turned by `angle`
/// degrees (clockwise on the screen) about `center` (relative to its
/// top-left corner), and the cosine and sine the turn is made with.
struct TurnedBounds {
  SDL_Rect rect{};  // relative to the picture's top-left corner
  double cosine = 1, sine = 0;
};
TurnedBounds BoundsOfTurn(int width, int height, double angle, SDL_FPoint center);

/// 32-bit pixels in memory, rows `pitch` bytes apart.
struct PixelView {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

/// Turns `source` into `turned` (bounds.rect's size; every pixel written,
/// transparent black where nothing of the picture lands), mirrored first
/// when asked. `smooth` blends the four nearest source pixels, as linear
/// scaling does. Channels are treated alike, so any 8888 order works.
void TurnPixels(const PixelView& source, const PixelView& turned, double angle, bool smooth,
                bool flipX, bool flipY, const TurnedBounds& bounds, SDL_FPoint center);

}  // namespace engine
