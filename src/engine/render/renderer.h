#pragma once
// The drawing system: a portrait window on the accelerated SDL renderer with
// vsync, or, headless, an SDL surface drawn by the software renderer. Each
// frame it clears the letterbox bars, fills the canvas area with the camera's
// background where opaque world art leaves any of it, draws the world graphics (by sortingOrder,
// then creation order) and then every canvas (by sortingOrder; inside a canvas in hierarchy order).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/graphic.h"
#include "engine/render/render_stats.h"
#include "engine/render/sprite.h"
#include "engine/render/viewport.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class DrawContext;
class FontCache;
class Scene;

struct RendererOptions {
  /// No window: draw into a surface of width × height pixels.
  bool headless = true;
  /// Window size in screen points, or the surface size when headless.
  int width = 540;
  int height = 960;
  std::string title = "Nimbora";
  bool vsync = true;
  /// Label font; empty chooses the one in assets/fonts or the system's DejaVu Sans.
  std::string fontPath;
  std::string boldFontPath;
  /// Where assets/fonts is looked for when fontPath is empty.
  std::string assetRoot;
};

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Renderer : public EngineSystem {
 public:
  explicit Renderer(RendererOptions options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Whether the window or surface was made; otherwise error() says why and
  /// frames draw nothing.
  bool ok() const { return sdl_ != nullptr; }
  const std::string& error() const { return error_; }
  bool headless() const { return options_.headless; }
  /// Whether presenting waits for the display (otherwise the loop must limit).
  bool vsyncActive() const { return vsyncActive_; }
  /// How many frames a second the window's display shows; 60 where it does
  /// not say (and headless).
  int displayRefreshHz() const;
  SDL_Window* window() const { return window_; }

  /// Keeps `engine.screen` in step with the window's shape from now on
  /// (the first frame does it too).
  void Attach(Engine& engine);

  /// Frame step 5: draws the active scene and presents it.
  void Render(Engine& engine) override;
  /// Draws `scene` (may be null: background only) without presenting.
  void DrawScene(const Scene* scene);

  /// `sprite` is to be shown soon (the art a restart will show, say): the
  /// frames it is asked for keep it ready (DrawContext::KeepReady), giving
  /// at most one picture a frame its texture ahead. Asked each frame while
  /// wanted; the frame's list is cleared after drawing.
  void ShowSoon(std::shared_ptr<const Sprite> sprite);

  /// Writes the last frame as a PNG. Returns false (and logs) on failure.
  bool SaveScreenshot(const std::string& path);
  /// One pixel of the last frame, in drawing pixels from the top-left.
  std::optional<Rgba8> ReadPixel(int x, int y);

  /// The viewport of the drawing pixels (high-DPI windows have more pixels
  /// than points).
  const Viewport& viewport() const { return viewport_; }
  /// The viewport in the coordinates pointer events arrive in (window points).
  Viewport inputViewport() const;
  Camera& camera() { return camera_; }
  SpriteLibrary& sprites() { return sprites_; }
  FontCache& fonts() { return *fonts_; }
  const RenderStats& stats() const;

  /// Resizes the headless surface (tests of other window shapes).
  bool SetHeadlessSize(int width, int height);

  /// The canvas graphics of `scene` that are drawn, in draw order: the
  /// top-most last. Pointer input walks it backwards.
  void CollectCanvasGraphics(const Scene& scene, std::vector<Graphic*>& out) const;
  /// The top-most canvas graphic with raycastTarget under `canvasPoint`, not
  /// clipped away by a RectMask; nullptr when none.
  Graphic* RaycastCanvas(const Scene& scene, Vec2 canvasPoint) const;

 private:
  struct CanvasItem {
    Graphic* graphic = nullptr;
    bool clipped = false;
    Rect clip;
  };
  struct CanvasPass {
    int order = 0;
    std::vector<CanvasItem> items;
  };
  void CollectDrawList(const Scene& scene, std::vector<class WorldGraphic*>* world,
                       std::vector<CanvasItem>* canvas) const;
  void UpdateViewport();
  void PublishScreen();
  /// Whether opaque art, of the world or unclipped interface pictures,
  /// covers every pixel of `area` (screen pixels).
  bool OpaqueArtCoversArea(const SDL_Rect& area);
  /// Whether `opaqueRects_` cover every pixel of `area`.
  bool RectsCoverArea(const SDL_Rect& area);
  SDL_Surface* CaptureFrame();

  RendererOptions options_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool videoInit_ = false;
  bool vsyncActive_ = false;
  Viewport viewport_;
  Camera camera_;
  SpriteLibrary sprites_;
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<DrawContext> context_;
  Engine* engine_ = nullptr;
  uint64_t framesRendered_ = 0;
  RenderStats emptyStats_;
  // Draw lists kept between frames so a steady frame allocates nothing.
  mutable std::vector<CanvasPass> passes_;
  mutable size_t passCount_ = 0;
  std::vector<WorldGraphic*> worldList_;
  std::vector<CanvasItem> canvasList_;
  std::vector<DrawContext::ScreenRect> opaqueRects_;
  std::vector<std::shared_ptr<const Sprite>> shownSoon_;
  std::vector<std::pair<int, int>> coveredRows_;
};

}  // namespace engine
