/*
 * Checks whether a copy needs no conversion, blending or scaling, then moves its visible rows with
 * memcpy. Each refusal comes before the observer is told, the queue is flushed or a pixel is
 * written, so after a false return the caller can issue the SDL call without drawing or announcing
 * the copy twice.
 */
#include "engine/render/software_opaque_copy.h"

#include <cstring>

#include "engine/render/software_clip.h"
#include "engine/render/software_draw_observer.h"

namespace engine {

namespace {

bool IsPlainCopy(SDL_Texture* texture, const SDL_Surface* target, int& width, int& height) {
  Uint32 format;
  int access;
  SDL_BlendMode blend;
  Uint8 r, g, b, a;
  // Width and height are filled in along the way for the caller. The bitwise AND of the three
  // colour mods is 255 only when each of them is 255.
  return SDL_QueryTexture(texture, &format, &access, &width, &height) == 0 &&
         access == SDL_TEXTUREACCESS_STREAMING && format == target->format->format &&
         target->format->BytesPerPixel == 4 && SDL_GetTextureBlendMode(texture, &blend) == 0 &&
         blend == SDL_BLENDMODE_NONE && SDL_GetTextureColorMod(texture, &r, &g, &b) == 0 &&
         (r & g & b) == 255 && SDL_GetTextureAlphaMod(texture, &a) == 0 && a == 255;
}

}  // namespace

bool CopyOpaqueUnscaled(SDL_Renderer* sdl, SDL_Surface* target, SDL_Texture* texture,
                        const SDL_Rect* src, const SDL_FRect& dst) {
  int width, height;
  float scaleX, scaleY;
  SDL_RenderGetScale(sdl, &scaleX, &scaleY);
  if (scaleX != 1 || scaleY != 1 || !IsPlainCopy(texture, target, width, height)) return false;
  // The renderer first cuts the source to the texture, then the destination
  // to whole pixels; a copy of another size is a stretch.
  SDL_Rect from{0, 0, width, height};
  if (src && !SDL_IntersectRect(src, &from, &from)) return false;
  SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
              static_cast<int>(dst.h)};
  // Compared after truncation, so a destination 64.9 wide still matches a source of 64.
  if (to.w != from.w || to.h != from.h) return false;

  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return false;
  if (gSoftwareDrawObserver.copy) gSoftwareDrawObserver.copy(sdl, texture, src, &dst);
  // Draws still queued in SDL must reach the surface before the direct write, or they would later
  // land on top of it.
  SDL_RenderFlush(sdl);
  SDL_Rect viewport;
  SDL_RenderGetViewport(sdl, &viewport);
  // The destination is relative to the viewport, while the clip and the pixel rows below use
  // surface coordinates.
  to.x += viewport.x;
  to.y += viewport.y;
  const SDL_Rect clip = SoftwareDrawClip(sdl, target);
  SDL_Rect shown;
  if (SDL_IntersectRect(&to, &clip, &shown)) {
    const size_t rowBytes = static_cast<size_t>(shown.w) * 4;
    // Skips the source texels that were clipped away: with `to.x` at -10 and the visible part
    // starting at 0, reading starts 10 texels into the source.
    const auto* in = static_cast<const Uint8*>(texels) +
                     static_cast<ptrdiff_t>(from.y + shown.y - to.y) * pitch +
                     static_cast<ptrdiff_t>(from.x + shown.x - to.x) * 4;
    auto* out = static_cast<Uint8*>(target->pixels) +
                static_cast<ptrdiff_t>(shown.y) * target->pitch +
                static_cast<ptrdiff_t>(shown.x) * 4;
    // Source and target each advance by their own pitch, since rows may be padded beyond the bytes
    // copied.
    for (int y = 0; y < shown.h; ++y, in += pitch, out += target->pitch) {
      std::memcpy(out, in, rowBytes);
    }
  }
  SDL_UnlockTexture(texture);
  return true;
}

}  // namespace engine
