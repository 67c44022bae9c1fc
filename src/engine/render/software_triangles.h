#pragma once
// Blended triangles for the software renderer, drawn straight into its
// target surface. SDL's software renderer fills each blended triangle
// through a temporary surface the size of its bounds (made, filled,
// blended, freed: several allocations a triangle); this gives the very same
// pixels with none.
#include <SDL.h>

namespace engine {

/// Whether FillBlendedTriangles can draw into `target` (32-bit pixels with
/// red, green and blue in the usual places); otherwise let SDL draw.
bool CanBlendTrianglesInto(const SDL_Surface* target);

/// Draws `count` vertices (whole triangles, one colour) blended into
/// `target`, the target of the software renderer `sdl`, as
/// SDL_RenderGeometry would with the blend mode set to blend: within the
/// renderer's clip, corners cut to whole pixels, two triangles that make an
/// upright rectangle filled as that rectangle. SDL's queue is run first, so
/// everything lands in the order it was asked for.
void FillBlendedTriangles(SDL_Renderer* sdl, SDL_Surface* target, const SDL_Vertex* vertices,
                          int count);

}  // namespace engine
