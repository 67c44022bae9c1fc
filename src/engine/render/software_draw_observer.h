#pragma once
// Draws that the software path makes into the frame's surface itself, in
// place of an SDL drawing call, are announced here first, by the call they
// stand for: tools that record what a frame asks of SDL (the frame
// benchmark plays the same calls through SDL alone) still see them. Unset
// in the game.
#include <SDL.h>

namespace engine {

struct SoftwareDrawObserver {
  /// In place of SDL_RenderCopyF.
  void (*copy)(SDL_Renderer* sdl, SDL_Texture* texture, const SDL_Rect* src,
               const SDL_FRect* dst) = nullptr;
  /// In place of SDL_RenderGeometry without a texture or indices.
  void (*triangles)(SDL_Renderer* sdl, const SDL_Vertex* vertices, int count) = nullptr;
  /// In place of SDL_RenderCopyExF.
  void (*turnedCopy)(SDL_Renderer* sdl, SDL_Texture* texture, const SDL_Rect* src,
                     const SDL_FRect* dst, double angle, const SDL_FPoint* center,
                     SDL_RendererFlip flip) = nullptr;
};
extern SoftwareDrawObserver gSoftwareDrawObserver;

}  // namespace engine
