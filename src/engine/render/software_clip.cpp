/*
 * Computes the drawable area in surface coordinates by successive intersections; an empty result
 * means nothing can be drawn.
 */
#include "engine/render/software_clip.h"

namespace engine {

SDL_Rect SoftwareDrawClip(SDL_Renderer* sdl, const SDL_Surface* target) {
  SDL_Rect viewport;
  SDL_RenderGetViewport(sdl, &viewport);
  SDL_Rect clip = viewport;
  if (SDL_RenderIsClipEnabled(sdl)) {
    SDL_RenderGetClipRect(sdl, &clip);
    // SDL gives the clip relative to the viewport: clip x 10 in a viewport at 100 is surface x
    // 110.
    clip.x += viewport.x;
    clip.y += viewport.y;
    SDL_IntersectRect(&viewport, &clip, &clip);
  }
  const SDL_Rect whole{0, 0, target->w, target->h};
  SDL_IntersectRect(&clip, &whole, &clip);
  return clip;
}

}  // namespace engine
