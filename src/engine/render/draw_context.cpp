#include "engine/render/draw_context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/font_cache.h"
#include "engine/render/software_opaque_copy.h"
#include "engine/render/software_triangles.h"

namespace engine {

namespace {
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Label textures unused for this many frames are released (a hidden label
// repaints once when it shows again).
constexpr int64_t kTextEvictFrames = 300;
constexpr int64_t kSweepEveryFrames = 120;
// Pictures that can be made again give their texture back after this many
// frames unused.
constexpr int64_t kSheetEvictFrames = 600;
// Pixels of stretched copies made on one frame (a quarter of a 1080 x 1920
// screen): making one costs about as much as stretching it on the fly twice.
constexpr int64_t kScaledPixelsPerFrame = 1080 * 1920 / 4;
// Spare textures kept for pictures of their size (two tiles' worth).
constexpr size_t kSpareTextures = 2;

int64_t PixelBytes(int width, int height) {
  return static_cast<int64_t>(width) * height * 4;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

DrawContext::DrawContext(SDL_Renderer* sdl, FontCache& fonts, SDL_Surface* surface)
    : sdl_(sdl), fonts_(fonts), headlessSurface_(surface) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

DrawContext::~DrawContext() {
  for (auto& [id, s] : sheets_) SDL_DestroyTexture(s.texture);
  for (SpareTexture& s : spares_) SDL_DestroyTexture(s.texture);
  for (auto& [key, s] : scaled_) {
    if (s.texture) SDL_DestroyTexture(s.texture);
  }
  for (auto& [owner, t] : texts_) {
    if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
  }
}

size_t DrawContext::ScaledKeyHash::operator()(const ScaledKey& k) const {
  uint64_t h = k.sheet * 0x9E3779B97F4A7C15ull;
  for (int v : {k.x, k.y, k.width, k.height, k.drawnWidth, k.drawnHeight}) {
    h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
  }
  return static_cast<size_t>(h ^ (h >> 29));
}

DrawContext::ScreenRect DrawContext::ToScreen(const Rect& canvas) const {
  Vec2 topLeft = viewport_.CanvasToScreen({canvas.x, canvas.y + canvas.height});
  return {topLeft.x, topLeft.y, canvas.width * viewport_.scale, canvas.height * viewport_.scale};
}

namespace {

/// An SDL texture holding `width` x `height` RGBA8 pixels. Opaque art is
/// kept in the target's own pixel format, so copying it to the screen is a
/// plain copy. Art with transparency keeps its RGBA order: SDL's blender for
/// the target's format rounds differently, and the edges would change.
/// `spare`, when given, is a streaming texture of the target's format and
/// this size to write opaque art into instead of a new one.
SDL_Texture* UploadRgba(SDL_Renderer* sdl, int width, int height, const void* rgba, int pitch,
                        bool opaque, SDL_Texture* spare) {
  const Uint32 format = opaque ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
  // Opaque art is written straight into the texture in its new order: no
  // buffer in between, and none of SDL's general converter's cost (a
  // full-screen tile made again must not cost a frame).
  SDL_Texture* tex =
      spare ? spare
            : SDL_CreateTexture(sdl, format,
                                opaque ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                width, height);
  if (!tex) return nullptr;
  void* texels = nullptr;
  int texelPitch = 0;
  if (!opaque) {
    SDL_UpdateTexture(tex, nullptr, rgba, pitch);
  } else if (SDL_LockTexture(tex, nullptr, &texels, &texelPitch) == 0) {
    for (int y = 0; y < height; ++y) {
      const uint8_t* from = static_cast<const uint8_t*>(rgba) + static_cast<ptrdiff_t>(y) * pitch;
      uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) +
                                                 static_cast<ptrdiff_t>(y) * texelPitch);
      for (int x = 0; x < width; ++x, from += 4) {
        to[x] = 0xFF000000u | static_cast<uint32_t>(from[0]) << 16 |
                static_cast<uint32_t>(from[1]) << 8 | from[2];
      }
    }
    SDL_UnlockTexture(tex);
  } else {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return tex;
}

bool AllOpaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

}  // namespace

DrawContext::SheetTexture* DrawContext::SheetOf(const Sprite& sprite) {
  const SpriteSheet& sheet = sprite.sheet();
  auto it = sheets_.find(sheet.id());
  if (it != sheets_.end()) {
    it->second.lastUsedFrame = stats_.frames;
    return &it->second;
  }
  SheetTexture& entry = sheets_[sheet.id()];
  entry.lastUsedFrame = stats_.frames;
  entry.sheet = sprite.sharedSheet();
  entry.opaque = AllOpaque(sheet.pixels());
  entry.texture =
      UploadRgba(sdl_, sheet.width(), sheet.height(), sheet.pixels().data(), sheet.width() * 4,
                 entry.opaque, entry.opaque ? TakeSpare(sheet.width(), sheet.height()) : nullptr);
  if (entry.texture) entry.bytes = PixelBytes(sheet.width(), sheet.height());
  if (!entry.texture) {
    Log::Error("Cannot create a texture for sprite \"{}\": {}", sprite.name(), SDL_GetError());
    return &entry;
  }
  ++stats_.textureUploads;
  stats_.textureBytes += PixelBytes(sheet.width(), sheet.height());
  // The texture is now the picture's one copy.
  sheet.ReleasePixels();
  return &entry;
}

SDL_Texture* DrawContext::TakeSpare(int width, int height) {
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if (it->width != width || it->height != height) continue;
    SDL_Texture* texture = it->texture;
    stats_.textureBytes -= it->bytes;
    spares_.erase(it);
    return texture;
  }
  return nullptr;
}

void DrawContext::LetGoOpaqueTexture(SDL_Texture* texture, int64_t bytes) {
  SpareTexture spare{texture, 0, 0, stats_.frames, bytes};
  int access = 0;
  if (spares_.size() < kSpareTextures &&
      SDL_QueryTexture(texture, nullptr, &access, &spare.width, &spare.height) == 0 &&
      access == SDL_TEXTUREACCESS_STREAMING) {
    spares_.push_back(spare);
    return;
  }
  SDL_DestroyTexture(texture);
  stats_.textureBytes -= bytes;
}

void DrawContext::DropOldSpares() {
  std::erase_if(spares_, [this](const SpareTexture& s) {
    if (stats_.frames - s.since <= kSheetEvictFrames) return false;
    SDL_DestroyTexture(s.texture);
    stats_.textureBytes -= s.bytes;
    return true;
  });
}

SDL_Texture* DrawContext::TextureOf(const Sprite& sprite) {
  return SheetOf(sprite)->texture;
}

bool DrawContext::IsOpaque(const Sprite& sprite) {
  return SheetOf(sprite)->opaque;
}

bool DrawContext::OpaqueOnScreen(const Sprite& sprite, const ScreenRect& dst) {
  if (CopyMissesArea(dst, 0, {}, 0, 0, viewport_.screenWidth, viewport_.screenHeight)) {
    return false;
  }
  return IsOpaque(sprite);
}

SDL_Texture* DrawContext::ScaledCopy(const Sprite& sprite, const SheetTexture& sheet,
                                     const PixelRect& src, int drawnWidth, int drawnHeight) {
  const bool opaque = sheet.opaque;
  const ScaledKey key{sprite.sheet().id(), src.x,      src.y,      src.width,
                      src.height,          drawnWidth, drawnHeight};
  auto it = scaled_.find(key);
  if (it != scaled_.end()) {
    it->second.lastUsedFrame = stats_.frames;
    return it->second.texture;
  }
  // Sizes that change every frame (a button growing in) are stretched on
  // the fly; a size that comes back soon gets its own copy.
  if (!recentlyScaled_.DrawnAgainSoon(key, stats_.frames)) return nullptr;
  // A screen that has just come asks for all its copies on one frame: past
  // a frame's share, the rest are stretched on the fly (the same pixels) and
  // copied on the frames after, a big one alone on its frame.
  const int64_t pixels = static_cast<int64_t>(drawnWidth) * drawnHeight;
  if (scaledPixelsThisFrame_ > 0 && scaledPixelsThisFrame_ + pixels > kScaledPixelsPerFrame) {
    return nullptr;
  }
  scaledPixelsThisFrame_ += pixels;

  // The same linear stretch the renderer applies on each draw, done once:
  // the sheet's texture copied, unblended, into a texture of the drawn size.
  const Uint32 format = opaque ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
  SDL_Texture* copy =
      SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, drawnWidth, drawnHeight);
  if (!copy) return nullptr;
  SDL_Texture* tex = sheet.texture;
  SDL_Texture* target = SDL_GetRenderTarget(sdl_);
  const SDL_Rect s{src.x, src.y, src.width, src.height};
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  if (SDL_SetRenderTarget(sdl_, copy) != 0 || SDL_RenderCopy(sdl_, tex, &s, nullptr) != 0) {
    SDL_SetRenderTarget(sdl_, target);
    SDL_DestroyTexture(copy);
    if (!clips_.empty()) ApplyClip();
    return nullptr;
  }
  // Opaque art stretched in software is read back into a streaming texture,
  // which the frame then copies row by row like an unstretched picture.
  if (opaque && software_) copy = StreamingCopyOfTarget(copy, drawnWidth, drawnHeight);
  SDL_SetRenderTarget(sdl_, target);
  if (!clips_.empty()) ApplyClip();
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  scaled_.emplace(key, ScaledTexture{copy, stats_.frames});
  stats_.textureBytes += PixelBytes(drawnWidth, drawnHeight);
  return copy;
}

SDL_Texture* DrawContext::StreamingCopyOfTarget(SDL_Texture* drawn, int width, int height) {
  SDL_Texture* copy =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  void* texels = nullptr;
  int pitch = 0;
  if (!copy || SDL_LockTexture(copy, nullptr, &texels, &pitch) != 0) {
    if (copy) SDL_DestroyTexture(copy);
    return drawn;
  }
  const bool read =
      SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, texels, pitch) == 0;
  SDL_UnlockTexture(copy);
  SDL_DestroyTexture(read ? drawn : copy);
  return read ? copy : drawn;
}

bool CopyMissesArea(const DrawContext::ScreenRect& dst, float angle, Vec2 pivot, int x0, int y0,
                    int x1, int y1) {
  if (dst.w < 0 || dst.h < 0) return false;
  // A pixel of margin: the renderer cuts destinations to whole pixels.
  const float left = static_cast<float>(x0) - 1, top = static_cast<float>(y0) - 1;
  const float right = static_cast<float>(x1) + 1, bottom = static_cast<float>(y1) + 1;
  if (angle == 0) {
    return dst.x >= right || dst.y >= bottom || dst.x + dst.w <= left || dst.y + dst.h <= top;
  }
  // Turned about the pivot, it stays within its farthest corner's reach.
  const float reachX = std::max(std::fabs(pivot.x), std::fabs(dst.w - pivot.x));
  const float reachY = std::max(std::fabs(pivot.y), std::fabs(dst.h - pivot.y));
  const float reach = std::hypot(reachX, reachY);
  const float cx = dst.x + pivot.x, cy = dst.y + pivot.y;
  return cx - reach >= right || cy - reach >= bottom || cx + reach <= left || cy + reach <= top;
}

bool DrawContext::OutOfSight(const ScreenRect& dst, float angle, Vec2 pivot) const {
  return !clips_.empty() && CopyMissesArea(dst, angle, pivot, clipX0_, clipY0_, clipX1_, clipY1_);
}

bool DrawContext::InsideClip(int x, int y, int width, int height) const {
  return x >= clipX0_ && y >= clipY0_ && x + width <= clipX1_ && y + height <= clipY1_;
}

void DrawContext::FillCanvasRect(const Rect& canvas, Color color) {
  if (color.a <= 0) return;
  ScreenRect r = ToScreen(canvas);
  SDL_FRect fr{r.x, r.y, r.w, r.h};
  const Uint8 alpha = Channel(color.a);
  SDL_SetRenderDrawBlendMode(sdl_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
  SDL_RenderFillRectF(sdl_, &fr);
  ++stats_.lastFrameDraws;
}

bool DrawContext::KeepReady(const Sprite& sprite, bool upload) {
  auto it = sheets_.find(sprite.sheet().id());
  if (it != sheets_.end()) {
    it->second.lastUsedFrame = stats_.frames;
    return false;
  }
  sprite.sheet().MakeAgainAhead();
  if (!upload || sprite.sheet().madeAheadPending()) return false;
  SheetOf(sprite);
  return true;
}

void DrawContext::DrawSpriteRegion(const Sprite& sprite, const PixelRect& src,
                                   const ScreenRect& dst, Color tint, float angle, Vec2 pivot,
                                   bool flipX, bool flipY) {
  if (tint.a <= 0 || dst.w == 0 || dst.h == 0 || src.width <= 0 || src.height <= 0) return;
  if (OutOfSight(dst, angle, pivot)) {
    // Nothing of it would show, but it is on its way (a track tile waiting
    // above the screen).
    KeepReady(sprite);
    return;
  }
  SheetTexture* sheet = SheetOf(sprite);
  if (!sheet->texture) return;
  SDL_Texture* tex = sheet->texture;
  SDL_Rect s{src.x, src.y, src.width, src.height};
  const SDL_Rect* from = &s;
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  const bool turned = angle != 0 || flip != 0;
  if (software_ && dst.w > 0 && dst.h > 0) {
    // The software renderer cuts the destination to whole pixels toward zero
    // and stretches the source to that size, through temporary surfaces, on
    // every draw. A copy stretched once to that size gives the same pixels,
    // unless a clip cuts into a destination that lies on the screen (then
    // the renderer stretches only the part that shows).
    const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                     static_cast<int>(dst.h)};
    const bool offScreen = d.x < 0 || d.y < 0 || d.x + d.w > viewport_.screenWidth ||
                           d.y + d.h > viewport_.screenHeight;
    if (d.w > 0 && d.h > 0 && (d.w != s.w || d.h != s.h) && !turned &&
        (offScreen || InsideClip(d.x, d.y, d.w, d.h))) {
      if (SDL_Texture* copy = ScaledCopy(sprite, *sheet, src, d.w, d.h)) {
        tex = copy;
        from = nullptr;
      }
    }
  }
  const Uint8 alpha = Channel(tint.a);
  // Opaque art at full alpha replaces what lies under it: nothing to blend.
  const bool unblended = sheet->opaque && alpha == 255;
  SDL_SetTextureBlendMode(tex, unblended ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  if (!turned) {
    const bool copied = unblended && softwareTarget_ && !SDL_GetRenderTarget(sdl_) &&
                        CopyOpaqueUnscaled(sdl_, softwareTarget_, tex, from, d);
    if (!copied) SDL_RenderCopyF(sdl_, tex, from, &d);
  } else {
    SDL_FPoint center{pivot.x, pivot.y};
    const auto flips = static_cast<SDL_RendererFlip>(flip);
    // SDL turns clockwise on a y-down screen; our angles turn counter-clockwise.
    const bool drawn = softwareTarget_ && !SDL_GetRenderTarget(sdl_) &&
                       turnedCopies_.Draw(softwareTarget_, tex, sprite.sheet().id(), s, d, -angle,
                                          center, flips, stats_.frames);
    if (!drawn) SDL_RenderCopyExF(sdl_, tex, from, &d, -angle, &center, flips);
  }
  ++stats_.lastFrameDraws;
}

void DrawContext::FillTriangles(const std::vector<Vec2>& screenPoints, Color color) {
  if (color.a <= 0 || screenPoints.size() < 3) return;
  SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  std::vector<SDL_Vertex>& verts = vertexScratch_;
  verts.clear();
  for (Vec2 p : screenPoints) verts.push_back({{p.x, p.y}, c, {0, 0}});
  // An opaque colour is written straight into the frame, without the
  // temporary surface a blended triangle needs.
  SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const int count = static_cast<int>(verts.size() / 3 * 3);
  if (c.a != 255 && softwareTarget_ && !SDL_GetRenderTarget(sdl_)) {
    FillBlendedTriangles(sdl_, softwareTarget_, verts.data(), count);
  } else {
    SDL_RenderGeometry(sdl_, nullptr, verts.data(), count, nullptr, 0);
  }
  ++stats_.lastFrameDraws;
}

void DrawContext::DrawTexture(SDL_Texture* texture, const ScreenRect& dst, uint8_t alpha) {
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_RenderCopyF(sdl_, texture, nullptr, &d);
  ++stats_.lastFrameDraws;
}

void DrawContext::ForgetText(CachedText& entry) {
  if (!entry.texture.texture) return;
  SDL_DestroyTexture(entry.texture.texture);
  stats_.textureBytes -= PixelBytes(entry.texture.width, entry.texture.height);
  entry.texture = {};
}

TextTexture DrawContext::TextFor(const void* owner, const TextCacheKey& key) {
  auto it = texts_.find(owner);
  if (it != texts_.end() && it->second.key == key) {
    it->second.lastUsedFrame = stats_.frames;
    return it->second.texture;
  }
  if (it == texts_.end()) it = texts_.emplace(owner, CachedText{}).first;
  CachedText& entry = it->second;
  ForgetText(entry);
  entry.key = key;
  entry.lastUsedFrame = stats_.frames;

  TextRasterRequest request;
  request.runs = ParseRichText(key.text, key.rich, key.bold);
  request.pixelScale = key.pixelScale;
  request.fontSize = key.fontSize;
  request.color = Color::Hex(key.rgb);
  request.wrapWidth = key.wrapWidth;
  request.align = key.align;
  request.lineSpacing = key.lineSpacing;
  request.keepInside = key.keepInside;
  request.boxWidth = key.boxWidth;
  request.boxHeight = key.boxHeight;
  request.minFitScale = key.minFitScale;
  ++stats_.textRasterizations;
  bool cut = false;
  SDL_Surface* surface = RasterizeText(fonts_, request, &cut);
  if (!surface) return {};
  SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, surface);
  if (tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    entry.texture = {tex, surface->w, surface->h, cut};
    stats_.textureBytes += PixelBytes(surface->w, surface->h);
  }
  SDL_FreeSurface(surface);
  return entry.texture;
}

void DrawContext::PushClip(const Rect& canvas) {
  clips_.push_back(clips_.empty() ? canvas : Intersect(clips_.back(), canvas));
  ApplyClip();
}

void DrawContext::PopClip() {
  if (clips_.size() > 1) clips_.pop_back();
  ApplyClip();
}

void DrawContext::ApplyClip() {
  ScreenRect r = ToScreen(clips_.back());
  // Round outward to whole pixels so abutting clips leave no seam.
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
  SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (clip.w == 0 || clip.h == 0) clip = {-1, -1, 1, 1};  // nothing visible
  SDL_RenderSetClipRect(sdl_, &clip);
  // What the renderer keeps of that rectangle: the part on the screen.
  clipX0_ = std::max(clip.x, 0);
  clipY0_ = std::max(clip.y, 0);
  clipX1_ = std::min(clip.x + clip.w, viewport_.screenWidth);
  clipY1_ = std::min(clip.y + clip.h, viewport_.screenHeight);
}

void DrawContext::BeginFrame(const Viewport& viewport, const Camera& camera) {
  viewport_ = viewport;
  camera_ = camera;
  stats_.lastFrameDraws = 0;
  scaledPixelsThisFrame_ = 0;
  softwareTarget_ = nullptr;
  if (software_) {
    // A software window's pixels are its surface (made again after a resize).
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    SDL_Surface* target = headlessSurface_ ? headlessSurface_
                          : window         ? SDL_GetWindowSurface(window)
                                           : nullptr;
    if (CanBlendTrianglesInto(target)) softwareTarget_ = target;
  }
  clips_.clear();
  // Nothing is drawn outside the canvas: the letterbox bars stay clear.
  PushClip(viewport_.CanvasRect());
}

void DrawContext::EndFrame() {
  SDL_RenderSetClipRect(sdl_, nullptr);
  clips_.clear();
  ++stats_.frames;
  if (stats_.frames % kSweepEveryFrames != 0) return;
  for (auto it = sheets_.begin(); it != sheets_.end();) {
    // Pictures not drawn for a while (a dialog's art, a tile that scrolled
    // away) give their texture back; they are made again if they return.
    const auto sheet = it->second.sheet.lock();
    const bool idle =
        stats_.frames - it->second.lastUsedFrame > kSheetEvictFrames && sheet && sheet->canRemake();
    if (!sheet || idle) {
      if (it->second.texture && it->second.opaque) {
        LetGoOpaqueTexture(it->second.texture, it->second.bytes);
      } else if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        stats_.textureBytes -= it->second.bytes;
      }
      it = sheets_.erase(it);
    } else {
      ++it;
    }
  }
  DropOldSpares();
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (stats_.frames - it->second.lastUsedFrame > kTextEvictFrames ||
        sheets_.count(it->first.sheet) == 0) {
      SDL_DestroyTexture(it->second.texture);
      stats_.textureBytes -= PixelBytes(it->first.drawnWidth, it->first.drawnHeight);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  turnedCopies_.Sweep(stats_.frames, kTextEvictFrames,
                      [this](uint64_t sheet) { return sheets_.count(sheet) == 0; });
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (stats_.frames - it->second.lastUsedFrame > kTextEvictFrames) {
      ForgetText(it->second);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
