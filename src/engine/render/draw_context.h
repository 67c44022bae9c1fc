#pragma once
// What a graphic needs while it draws: the SDL renderer, the viewport and
// camera, cached textures for sprites and labels, the font and the clip
// rectangle. Owned by the Renderer; graphics only see it inside Draw.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/camera.h"
#include "engine/render/drawn_again.h"
#include "engine/render/render_stats.h"
#include "engine/render/software_turned_copies.h"
#include "engine/render/sprite.h"
#include "engine/render/text_cache_key.h"
#include "engine/render/text_raster.h"
#include "engine/render/viewport.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class FontCache;

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  /// Text kept inside its box had to be cut to fit.
  bool cut = false;
};

class DrawContext {
 public:
  /// `surface` is the headless renderer's target (nullptr for a window).
  DrawContext(SDL_Renderer* sdl, FontCache& fonts, SDL_Surface* surface = nullptr);
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  /// Whether drawing goes through SDL's software renderer (headless).
  bool software() const { return software_; }
  const Viewport& viewport() const { return viewport_; }
  const Camera& camera() const { return camera_; }
  FontCache& fonts() { return fonts_; }
  RenderStats& stats() { return stats_; }

  /// Canvas rectangle (y up) to screen pixels (y down).
  struct ScreenRect {
    float x, y, w, h;
  };
  ScreenRect ToScreen(const Rect& canvas) const;
  Vec2 WorldToScreen(Vec2 world) const { return camera_.WorldToScreen(viewport_, world); }
  /// Screen pixels per world unit.
  float PixelsPerWorldUnit() const { return viewport_.scale * camera_.CanvasUnitsPerWorldUnit(); }

  /// The texture of `sprite`'s sheet (uploaded on first use), or nullptr.
  SDL_Texture* TextureOf(const Sprite& sprite);
  /// Whether every pixel of `sprite`'s sheet is fully opaque (uploads it).
  bool IsOpaque(const Sprite& sprite);
  /// Whether an unturned copy of the whole `sprite` at `dst` paints opaque
  /// pixels on the screen. Off the screen it covers nothing, and its texture
  /// is not asked for.
  bool OpaqueOnScreen(const Sprite& sprite, const ScreenRect& dst);

  /// Solid rectangle in canvas units.
  void FillCanvasRect(const Rect& canvas, Color color);
  /// Copies the `src` pixels of `sprite`'s sheet to `dst` (screen pixels),
  /// tinted; `angle` in degrees counter-clockwise about `pivot` (screen
  /// pixels relative to dst's top-left).
  void DrawSpriteRegion(const Sprite& sprite, const PixelRect& src, const ScreenRect& dst,
                        Color tint, float angle = 0, Vec2 pivot = {}, bool flipX = false,
                        bool flipY = false);
  /// A picture not drawn now but to be shown soon: its texture is kept, or,
  /// when it has none, its pixels are made ahead (a band per call for one
  /// made in bands, or on a worker), so the frame that shows it only uploads
  /// them. With `upload`, a picture without a texture whose pixels are not
  /// on their way gets its texture now, made first if need be; returns
  /// whether it did (the caller spreads that work over frames).
  bool KeepReady(const Sprite& sprite, bool upload = false);
  /// Triangles in screen pixels, one colour.
  void FillTriangles(const std::vector<Vec2>& screenPoints, Color color);
  /// Copies a whole texture (a label) to `dst` in screen pixels, blended,
  /// with `alpha` from 0 to 255.
  void DrawTexture(SDL_Texture* texture, const ScreenRect& dst, uint8_t alpha);

  /// The cached texture for `owner`'s label, painted again only when `key`
  /// differs from the one it was painted with.
  TextTexture TextFor(const void* owner, const TextCacheKey& key);

  /// Restricts drawing to a canvas rectangle (intersected with the one in
  /// force); Pop restores the previous one.
  void PushClip(const Rect& canvas);
  void PopClip();
  /// The clip in force, in canvas units.
  Rect currentClip() const { return clips_.empty() ? Rect{} : clips_.back(); }

  // Renderer side.
  void BeginFrame(const Viewport& viewport, const Camera& camera);
  void EndFrame();

 private:
  struct SheetTexture {
    std::weak_ptr<const SpriteSheet> sheet;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    int64_t lastUsedFrame = 0;
    int64_t bytes = 0;
  };
  /// A region of a sheet stretched once to the whole-pixel size it is drawn at.
  struct ScaledKey {
    uint64_t sheet = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int drawnWidth = 0, drawnHeight = 0;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct ScaledTexture {
    SDL_Texture* texture = nullptr;
    int64_t lastUsedFrame = 0;
  };

  /// An opaque picture's texture kept after its picture let it go, for the
  /// next picture of its size: a track tile made again then writes into
  /// memory already there instead of a new texture's fresh pages.
  struct SpareTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t since = 0;
    int64_t bytes = 0;
  };

  void ApplyClip();
  SheetTexture* SheetOf(const Sprite& sprite);
  /// A spare texture of that size, taken out of the spares; or nullptr.
  SDL_Texture* TakeSpare(int width, int height);
  /// Keeps a let-go opaque texture as a spare while there is room,
  /// otherwise destroys it; spares unused for long are destroyed too.
  void LetGoOpaqueTexture(SDL_Texture* texture, int64_t bytes);
  void DropOldSpares();
  /// The pre-stretched copy of `src` at `drawn` size, or nullptr while the
  /// size has not repeated yet (the draw then stretches on the fly).
  SDL_Texture* ScaledCopy(const Sprite& sprite, const SheetTexture& sheet, const PixelRect& src,
                          int drawnWidth, int drawnHeight);
  /// The pixels of `drawn`, the render target in force, in a streaming
  /// texture of the target's format; `drawn` is destroyed. On failure
  /// `drawn` itself.
  SDL_Texture* StreamingCopyOfTarget(SDL_Texture* drawn, int width, int height);
  /// Whether `r` lies inside the clip in force (nothing of it cut away).
  bool InsideClip(int x, int y, int width, int height) const;
  /// Whether nothing of `dst`, turned by `angle` about `pivot`, reaches the
  /// part of the screen the clip in force leaves.
  bool OutOfSight(const ScreenRect& dst, float angle, Vec2 pivot) const;

  struct CachedText {
    TextCacheKey key;
    TextTexture texture;
    int64_t lastUsedFrame = 0;
  };
  /// Lets a label's texture go.
  void ForgetText(CachedText& entry);

  SDL_Renderer* sdl_;
  FontCache& fonts_;
  Viewport viewport_;
  Camera camera_;
  RenderStats stats_;
  std::unordered_map<uint64_t, SheetTexture> sheets_;
  std::vector<SpareTexture> spares_;
  std::unordered_map<ScaledKey, ScaledTexture, ScaledKeyHash> scaled_;
  RecentDraws<ScaledKey> recentlyScaled_;
  // Pixels of stretched copies made on this frame so far.
  int64_t scaledPixelsThisFrame_ = 0;
  // The software renderer stretches a scaled copy through temporary surfaces
  // on every draw; there, art is stretched once and copied pixel for pixel.
  bool software_ = false;
  // The pixels the software renderer draws into, for the draws done here
  // rather than through it (nullptr: everything goes through SDL).
  SDL_Surface* headlessSurface_ = nullptr;
  SDL_Surface* softwareTarget_ = nullptr;
  SoftwareTurnedCopies turnedCopies_{sdl_};
  // The clip in force in whole screen pixels: x0, y0 inclusive, x1, y1 exclusive.
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  std::unordered_map<const void*, CachedText> texts_;
  // Vertices of the shape being filled, kept so a steady frame allocates nothing.
  std::vector<SDL_Vertex> vertexScratch_;
  std::vector<Rect> clips_;
};

/// Whether a copy to `dst` (screen pixels), turned by `angle` degrees about
/// `pivot` (relative to dst's top-left), leaves every pixel of the area from
/// (x0, y0) up to (x1, y1) untouched. Errs toward false.
bool CopyMissesArea(const DrawContext::ScreenRect& dst, float angle, Vec2 pivot, int x0, int y0,
                    int x1, int y1);

}  // namespace engine
