#pragma once
#include <SDL.h>

namespace engine {

/// The rectangle of `target` that the software renderer `sdl` lets its next
/// draw touch: the renderer's clip (when on) moved into and cut to its
/// viewport, then cut to the surface.
SDL_Rect SoftwareDrawClip(SDL_Renderer* sdl, const SDL_Surface* target);

}  // namespace engine
