/*
 * Draws turned or mirrored textures by preparing the source pixels once, turning them in memory
 * and blending the result onto the target surface. Draw first rejects what it cannot handle, then
 * SourceFor finds the prepared pixels or reads them back through the renderer. The turn is written
 * into one block of memory shared by the scratch surfaces, so a turned picture lasts only until
 * the next one is made. False is returned before anything reaches the target, and later exits
 * return true so that the caller does not draw the picture again.
 */
#include "engine/render/software_turned_copies.h"

#include <algorithm>

#include "engine/render/software_clip.h"
#include "engine/render/software_draw_observer.h"
#include "engine/render/software_rotation.h"

namespace engine {

namespace {
// SDL's stretch refuses larger sizes.
constexpr int kLargestStretch = 65535;

// Alpha is required because the turn fills the corners around the picture with zero pixels, which
// blend to nothing only when the format has an alpha channel.
bool Has8888Alpha(Uint32 format) {
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888 ||
         format == SDL_PIXELFORMAT_RGBA8888 || format == SDL_PIXELFORMAT_BGRA8888;
}
}  // namespace

SoftwareTurnedCopies::~SoftwareTurnedCopies() {
  // These surfaces were made over turnMemory_ and do not own their pixels. The destructor's body
  // runs before the members are destroyed, so they go while that memory still exists.
  for (Scratch& s : scratches_) SDL_FreeSurface(s.surface);
}

size_t SoftwareTurnedCopies::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.picture * 0x9E3779B97F4A7C15ull;
  for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.width, k.height}) {
    // The cast to 32 bits keeps a negative number from filling the upper half of the hash with
    // ones. The fields mixed here are those that Key's equality compares, so equal keys hash
    // alike.
    h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
  }
  return static_cast<size_t>(h ^ (h >> 29));
}

bool SoftwareTurnedCopies::ReadBack(SDL_Texture* texture, const SDL_Rect& src, int width,
                                    int height, Uint32 format, std::vector<uint32_t>& out) {
  // The renderer's own copy, unblended and untinted, into a texture of the
  // drawn size: the very stretch it makes before a turn.
  SDL_Texture* copy = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!copy) return false;
  // The texture's settings are saved because they belong to the caller, and Draw itself reads the
  // tint and alpha again after this returns.
  SDL_BlendMode blend;
  Uint8 r, g, b, a;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_Texture* target = SDL_GetRenderTarget(sdl_);
  // Without blending the copy replaces whatever the new texture holds, and the neutral tint lets
  // one kept source serve draws of any colour or alpha.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // The chain stops at the first failure, and the pixels must be read while `copy` is still the
  // render target. The clean-up below runs either way.
  const bool ok = SDL_SetRenderTarget(sdl_, copy) == 0 &&
                  SDL_RenderCopy(sdl_, texture, &src, nullptr) == 0 &&
                  SDL_RenderReadPixels(sdl_, nullptr, format, out.data(), width * 4) == 0;
  // Back to the frame: SDL restores its viewport and clip with the target.
  SDL_SetRenderTarget(sdl_, target);
  SDL_DestroyTexture(copy);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  return ok;
}

SoftwareTurnedCopies::Source* SoftwareTurnedCopies::SourceFor(const Key& key, SDL_Texture* texture,
                                                              Uint32 format, bool stretched,
                                                              int64_t frame) {
  auto it = sources_.find(key);
  if (it != sources_.end()) {
    it->second.lastUsedFrame = frame;
    return &it->second;
  }
  // The check is made only when nothing is kept yet. A null result makes Draw return false,
  // leaving the picture to SDL.
  if (!recent_.DrawnAgainSoon(key, frame)) return nullptr;
  Source s;
  const SDL_Rect whole{0, 0, key.width, key.height};
  if (!ReadBack(texture, stretched ? key.src : whole, key.width, key.height, format, s.pixels)) {
    return nullptr;
  }
  s.format = format;
  s.lastUsedFrame = frame;
  // Sweep subtracts the same amount when it erases the entry: a 100x50 source counts 20000 bytes
  // both times.
  bytes_ += static_cast<int64_t>(s.pixels.size() * 4);
  // The pointer stays valid when the map grows, because unordered_map does not move its elements;
  // it ends when Sweep erases the entry.
  return &sources_.emplace(key, std::move(s)).first->second;
}

SDL_Surface* SoftwareTurnedCopies::ScratchFor(Uint32 format, bool tinted, bool faded, int width,
                                              int height) {
  // Each side grows on its own and never shrinks: holding 100x40 and asked for 60x80, the memory
  // becomes 100x80. The old surfaces must go because both the address and the row length may
  // change.
  if (width > scratchWidth_ || height > scratchHeight_) {
    // More room: every surface over the old memory goes.
    for (Scratch& s : scratches_) SDL_FreeSurface(s.surface);
    scratches_.clear();
    scratchWidth_ = std::max(width, scratchWidth_);
    scratchHeight_ = std::max(height, scratchHeight_);
    turnMemory_.assign(static_cast<size_t>(scratchWidth_) * static_cast<size_t>(scratchHeight_), 0);
  }
  for (Scratch& s : scratches_) {
    if (s.format == format && s.tinted == tinted && s.faded == faded) return s.surface;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      turnMemory_.data(), scratchWidth_, scratchHeight_, 32, scratchWidth_ * 4, format);
  if (!surface) return nullptr;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  scratches_.push_back({format, tinted, faded, surface});
  return surface;
}

bool SoftwareTurnedCopies::Draw(SDL_Surface* target, SDL_Texture* texture, uint64_t picture,
                                const SDL_Rect& src, const SDL_FRect& dst, double angle,
                                SDL_FPoint center, SDL_RendererFlip flip, int64_t frame) {
  // No turn and no mirror: SDL makes it a plain copy.
  if (flip == SDL_FLIP_NONE && static_cast<int>(angle / 360) == angle / 360) return false;
  Uint32 textureFormat;
  int textureWidth, textureHeight;
  SDL_BlendMode blend;
  SDL_ScaleMode scaleMode;
  if (SDL_QueryTexture(texture, &textureFormat, nullptr, &textureWidth, &textureHeight) != 0 ||
      SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND ||
      SDL_GetTextureScaleMode(texture, &scaleMode) != 0 || !Has8888Alpha(textureFormat)) {
    return false;
  }
  SDL_Rect from{0, 0, textureWidth, textureHeight};
  if (!SDL_IntersectRect(&src, &from, &from)) return false;
  // The renderer cuts the destination to whole pixels toward zero.
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                    static_cast<int>(dst.h)};
  if (to.w <= 0 || to.h <= 0 || to.w > kLargestStretch || to.h > kLargestStretch) return false;
  // A part of the texture, or another size, is stretched to the drawn size
  // in the target's order first; otherwise the texture is turned as it is.
  const bool stretched = from.x != 0 || from.y != 0 || from.w != to.w || from.h != to.h ||
                         from.w != textureWidth || from.h != textureHeight;
  const Uint32 format = stretched ? Uint32{SDL_PIXELFORMAT_ARGB8888} : textureFormat;
  // The key leaves out position, angle, flip and tint, so a picture that moves or spins at a
  // constant size keeps using one source.
  Source* source = SourceFor({picture, from, to.w, to.h}, texture, format, stretched, frame);
  if (!source) return false;

  if (gSoftwareDrawObserver.turnedCopy) {
    gSoftwareDrawObserver.turnedCopy(sdl_, texture, &src, &dst, angle, &center, flip);
  }
  const TurnedBounds bounds = BoundsOfTurn(to.w, to.h, angle, center);
  if (bounds.rect.w <= 0 || bounds.rect.h <= 0) return true;
  Uint8 r, g, b, a;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  // The three parts combined give 255 only when each of them is 255, so any tint at all selects
  // the tinted surface.
  SDL_Surface* turned =
      ScratchFor(format, (r & g & b) != 255, a != 255, bounds.rect.w, bounds.rect.h);
  if (!turned) return true;
  const PixelView in{reinterpret_cast<uint8_t*>(source->pixels.data()), to.w, to.h, to.w * 4};
  const PixelView out{static_cast<uint8_t*>(turned->pixels), bounds.rect.w, bounds.rect.h,
                      turned->pitch};
  TurnPixels(in, out, angle, scaleMode != SDL_ScaleModeNearest, (flip & SDL_FLIP_HORIZONTAL) != 0,
             (flip & SDL_FLIP_VERTICAL) != 0, bounds, center);
  // Tint and alpha are applied by the blit and not to the pixels. They are set on every draw,
  // since a reused surface still carries those of its last picture.
  SDL_SetSurfaceColorMod(turned, r, g, b);
  SDL_SetSurfaceAlphaMod(turned, a);

  // What SDL has queued lands first; then the turned picture is blended on
  // with SDL's own blitter, inside the clip in force.
  SDL_RenderFlush(sdl_);
  const SDL_Rect clip = SoftwareDrawClip(sdl_, target);
  SDL_SetClipRect(target, &clip);
  // The scratch surface may be larger than this picture and hold remains of earlier ones, so only
  // the part just written is blitted.
  SDL_Rect part{0, 0, bounds.rect.w, bounds.rect.h};
  // The box is relative to the picture's corner: drawn at x = 100 with a box starting at -2, the
  // blit starts at 98.
  SDL_Rect place{to.x + bounds.rect.x, to.y + bounds.rect.y, bounds.rect.w, bounds.rect.h};
  SDL_BlitSurface(turned, &part, target, &place);
  return true;
}

}  // namespace engine
