#pragma once
// Unblended, unstretched copies for the software renderer, written straight
// into its target surface. SDL's own copy of the same pixels stores them
// past the caches (non-temporal SSE stores), so the frame's surface is cold
// for every picture blended over the copy afterwards: with full-screen
// track tiles under everything that costs about half the frame. Row copies
// through the caches give the very same bytes.
#include <SDL.h>

namespace engine {

/// Copies `src` of `texture` (the whole texture when null) to `dst` in
/// `target`, the target of the software renderer `sdl`, as SDL_RenderCopyF
/// would: within the renderer's clip and viewport, the destination cut to
/// whole pixels toward zero. Only for a plain copy: a streaming texture in
/// the target's pixel format, blend mode none, no colour or alpha mod, drawn
/// at its own size. Returns false, drawing nothing, for every other copy,
/// which is then SDL's. SDL's queue is run first, so everything lands in the
/// order it was asked for.
bool CopyOpaqueUnscaled(SDL_Renderer* sdl, SDL_Surface* target, SDL_Texture* texture,
                        const SDL_Rect* src, const SDL_FRect& dst);

}  // namespace engine
