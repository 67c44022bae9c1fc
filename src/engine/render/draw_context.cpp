#include "engine/render/draw_context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/font_cache.h"

namespace engine {

namespace {
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Label textures unused for this many frames are released (a hidden label
// repaints once when it shows again).
constexpr int64_t kTextEvictFrames = 300;
constexpr int64_t kSweepEveryFrames = 120;

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

DrawContext::DrawContext(SDL_Renderer* sdl, FontCache& fonts) : sdl_(sdl), fonts_(fonts) {}

DrawContext::~DrawContext() {
  for (auto& [id, s] : sheets_) SDL_DestroyTexture(s.texture);
  for (auto& [owner, t] : texts_) {
    if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
  }
}

DrawContext::ScreenRect DrawContext::ToScreen(const Rect& canvas) const {
  Vec2 topLeft = viewport_.CanvasToScreen({canvas.x, canvas.y + canvas.height});
  return {topLeft.x, topLeft.y, canvas.width * viewport_.scale, canvas.height * viewport_.scale};
}

SDL_Texture* DrawContext::TextureOf(const Sprite& sprite) {
  const SpriteSheet& sheet = sprite.sheet();
  auto it = sheets_.find(sheet.id());
  if (it != sheets_.end()) return it->second.texture;
  SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       sheet.width(), sheet.height());
  if (!tex) {
    Log::Error("Cannot create a texture for sprite \"{}\": {}", sprite.name(), SDL_GetError());
    sheets_[sheet.id()] = {sprite.sharedSheet(), nullptr};
    return nullptr;
  }
  SDL_UpdateTexture(tex, nullptr, sheet.pixels().data(), sheet.width() * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  sheets_[sheet.id()] = {sprite.sharedSheet(), tex};
  ++stats_.textureUploads;
  return tex;
}

void DrawContext::FillCanvasRect(const Rect& canvas, Color color) {
  if (color.a <= 0) return;
  ScreenRect r = ToScreen(canvas);
  SDL_FRect fr{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, Channel(color.r), Channel(color.g), Channel(color.b),
                         Channel(color.a));
  SDL_RenderFillRectF(sdl_, &fr);
  ++stats_.lastFrameDraws;
}

void DrawContext::DrawSpriteRegion(const Sprite& sprite, const PixelRect& src,
                                   const ScreenRect& dst, Color tint, float angle, Vec2 pivot,
                                   bool flipX, bool flipY) {
  if (tint.a <= 0 || dst.w == 0 || dst.h == 0 || src.width <= 0 || src.height <= 0) return;
  SDL_Texture* tex = TextureOf(sprite);
  if (!tex) return;
  SDL_SetTextureColorMod(tex, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(tex, Channel(tint.a));
  SDL_Rect s{src.x, src.y, src.width, src.height};
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (angle == 0 && flip == 0) {
    SDL_RenderCopyF(sdl_, tex, &s, &d);
  } else {
    SDL_FPoint center{pivot.x, pivot.y};
    // SDL turns clockwise on a y-down screen; our angles turn counter-clockwise.
    SDL_RenderCopyExF(sdl_, tex, &s, &d, -angle, &center, static_cast<SDL_RendererFlip>(flip));
  }
  ++stats_.lastFrameDraws;
}

void DrawContext::FillTriangles(const std::vector<Vec2>& screenPoints, Color color) {
  if (color.a <= 0 || screenPoints.size() < 3) return;
  SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  std::vector<SDL_Vertex>& verts = vertexScratch_;
  verts.clear();
  for (Vec2 p : screenPoints) verts.push_back({{p.x, p.y}, c, {0, 0}});
  SDL_RenderGeometry(sdl_, nullptr, verts.data(), static_cast<int>(verts.size() / 3 * 3), nullptr,
                     0);
  ++stats_.lastFrameDraws;
}

TextTexture DrawContext::TextFor(const void* owner, const TextCacheKey& key) {
  auto it = texts_.find(owner);
  if (it != texts_.end() && it->second.key == key) {
    it->second.lastUsedFrame = stats_.frames;
    return it->second.texture;
  }
  if (it == texts_.end()) it = texts_.emplace(owner, CachedText{}).first;
  CachedText& entry = it->second;
  if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  entry.texture = {};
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
  ++stats_.textRasterizations;
  SDL_Surface* surface = RasterizeText(fonts_, request);
  if (!surface) return {};
  SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, surface);
  if (tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    entry.texture = {tex, surface->w, surface->h};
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
}

void DrawContext::BeginFrame(const Viewport& viewport, const Camera& camera) {
  viewport_ = viewport;
  camera_ = camera;
  stats_.lastFrameDraws = 0;
  clips_.clear();
  // Nothing is drawn outside the canvas: the letterbox bars stay clear.
  PushClip(RectTransform::CanvasRect());
}

void DrawContext::EndFrame() {
  SDL_RenderSetClipRect(sdl_, nullptr);
  clips_.clear();
  ++stats_.frames;
  if (stats_.frames % kSweepEveryFrames != 0) return;
  for (auto it = sheets_.begin(); it != sheets_.end();) {
    if (it->second.sheet.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = sheets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (stats_.frames - it->second.lastUsedFrame > kTextEvictFrames) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
