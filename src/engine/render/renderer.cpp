#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_context.h"
#include "engine/render/font_cache.h"
#include "engine/render/graphic.h"
#include "engine/render/image.h"
#include "engine/render/png_file.h"
#include "engine/render/rect_mask.h"
#include "engine/render/window_renderer.h"
#include "engine/render/world_graphic.h"
#include "engine/scene.h"

namespace engine {

namespace {
// How often the pixels of pictures not asked for are looked at: held idle
// over two looks (10 to 20 s at 60 frames a second), they are let go.
constexpr uint64_t kIdlePixelSweepFrames = 600;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

Renderer::Renderer(RendererOptions options) : options_(std::move(options)) {
  std::string regular = options_.fontPath.empty()
                            ? FontCache::DefaultRegularPath(options_.assetRoot)
                            : options_.fontPath;
  std::string bold = options_.boldFontPath.empty() && options_.fontPath.empty()
                         ? FontCache::DefaultBoldPath(options_.assetRoot)
                         : options_.boldFontPath;
  fonts_ = std::make_unique<FontCache>(regular, bold);

  int w = std::max(1, options_.width), h = std::max(1, options_.height);
  if (options_.headless) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) error_ = std::string("Cannot create the headless surface: ") + SDL_GetError();
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("Cannot start the video system: ") + SDL_GetError();
    } else {
      videoInit_ = true;
      WindowRenderer opened = OpenWindowRenderer(options_.title, w, h, options_.vsync, error_);
      window_ = opened.window;
      sdl_ = opened.renderer;
      if (sdl_) {
        Log::Debug("Renderer: drawing with {}{}", opened.path,
                   opened.reason.empty() ? "" : " (" + opened.reason + ")");
      }
    }
  }
  if (!sdl_) {
    Log::Error("{}", error_);
    return;
  }
  SDL_RendererInfo info;
  if (!options_.headless && SDL_GetRendererInfo(sdl_, &info) == 0) {
    vsyncActive_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Debug("Renderer: {} (vsync {})", info.name, vsyncActive_ ? "on" : "off");
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  context_ = std::make_unique<DrawContext>(sdl_, *fonts_, surface_);
  UpdateViewport();
}

Renderer::~Renderer() {
  context_.reset();  // its textures belong to the SDL renderer
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Renderer::displayRefreshHz() const {
  SDL_DisplayMode mode;
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

const RenderStats& Renderer::stats() const {
  return context_ ? context_->stats() : emptyStats_;
}

void Renderer::UpdateViewport() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = surface_ ? surface_->w : options_.width;
    h = surface_ ? surface_->h : options_.height;
  }
  if (w != viewport_.screenWidth || h != viewport_.screenHeight || viewport_.scale <= 0 ||
      stats().frames == 0) {
    viewport_ = Viewport::Fit(w, h);
  }
  PublishScreen();
}

void Renderer::Attach(Engine& engine) {
  engine_ = &engine;
  PublishScreen();
}

void Renderer::PublishScreen() {
  if (!engine_) return;
  ScreenArea& screen = engine_->screen;
  screen.canvasHeight = viewport_.canvasHeight;
  // Sideways is for a phone or a browser: a desktop window letterboxes.
  screen.turnedSideways = screen.portraitDevice && viewport_.screenWidth > viewport_.screenHeight;
}

Viewport Renderer::inputViewport() const {
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) return Viewport::Fit(w, h);
  }
  return viewport_;
}

bool Renderer::SetHeadlessSize(int width, int height) {
  if (!options_.headless || width <= 0 || height <= 0) return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    SDL_FreeSurface(surface);
    return false;
  }
  context_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
  surface_ = surface;
  sdl_ = sdl;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  context_ = std::make_unique<DrawContext>(sdl_, *fonts_, surface_);
  viewport_ = Viewport::Fit(width, height);
  PublishScreen();
  return true;
}

void Renderer::CollectDrawList(const Scene& scene, std::vector<WorldGraphic*>* world,
                               std::vector<CanvasItem>* canvas) const {
  if (world) world->clear();
  if (canvas) canvas->clear();
  // The passes keep their item buffers between frames; only the first
  // `passCount_` are in use.
  passCount_ = 0;
  auto newPass = [this](int order) {
    if (passCount_ == passes_.size()) passes_.emplace_back();
    CanvasPass& p = passes_[passCount_];
    p.order = order;
    p.items.clear();
    return static_cast<int>(passCount_++);
  };

  // Depth first in hierarchy order; `pass` is the canvas being filled (-1
  // outside every canvas) and `clip` the RectMask rectangle in force.
  auto visit = [&](auto&& self, GameObject* object, int pass, bool clipped, Rect clip) -> void {
    if (!object->activeInHierarchy()) return;
    if (pass < 0) {
      if (auto* c = object->GetComponent<Canvas>(); c && c->enabled())
        pass = newPass(c->sortingOrder);
    }
    if (pass >= 0) {
      if (auto* mask = object->GetComponent<RectMask>(); mask && mask->enabled()) {
        if (auto* rt = object->GetComponent<RectTransform>()) {
          clip = clipped ? Intersect(clip, rt->WorldRect()) : rt->WorldRect();
          clipped = true;
        }
      }
    }
    for (const auto& b : object->behaviours()) {
      auto* g = dynamic_cast<Graphic*>(b.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      if (auto* wg = dynamic_cast<WorldGraphic*>(g)) {
        if (world) world->push_back(wg);
      } else if (pass >= 0 && canvas) {
        passes_[static_cast<size_t>(pass)].items.push_back({g, clipped, clip});
      }
    }
    for (Transform* child : object->transform().children()) {
      self(self, &child->gameObject(), pass, clipped, clip);
    }
  };
  scene.ForEachRoot([&](GameObject* root) { visit(visit, root, -1, false, Rect{}); });

  // Creation index and pass position break ties, so plain sorts keep the
  // documented order without the buffer a stable sort allocates.
  if (world) {
    std::sort(world->begin(), world->end(), [](WorldGraphic* a, WorldGraphic* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->creationIndex() < b->creationIndex();
    });
  }
  if (canvas) {
    // Few canvases: an insertion sort by order keeps equal orders in hierarchy order.
    for (size_t i = 1; i < passCount_; ++i) {
      for (size_t j = i; j > 0 && passes_[j - 1].order > passes_[j].order; --j) {
        std::swap(passes_[j - 1], passes_[j]);
      }
    }
    for (size_t i = 0; i < passCount_; ++i) {
      const CanvasPass& p = passes_[i];
      canvas->insert(canvas->end(), p.items.begin(), p.items.end());
    }
  }
}

void Renderer::CollectCanvasGraphics(const Scene& scene, std::vector<Graphic*>& out) const {
  std::vector<CanvasItem> items;
  CollectDrawList(scene, nullptr, &items);
  for (const CanvasItem& i : items) out.push_back(i.graphic);
}

Graphic* Renderer::RaycastCanvas(const Scene& scene, Vec2 canvasPoint) const {
  std::vector<CanvasItem> items;
  CollectDrawList(scene, nullptr, &items);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic->raycastTarget) continue;
    if (it->clipped && !it->clip.Contains(canvasPoint)) continue;
    auto* rt = it->graphic->gameObject().GetComponent<RectTransform>();
    if (rt && rt->ContainsCanvasPoint(canvasPoint)) return it->graphic;
  }
  return nullptr;
}

bool Renderer::OpaqueArtCoversArea(const SDL_Rect& area) {
  opaqueRects_.clear();
  for (WorldGraphic* g : worldList_) g->AddOpaqueScreenRects(*context_, opaqueRects_);
  if (RectsCoverArea(area)) return true;
  // Interface pictures are drawn over the world, so they cover the
  // background just as well (the splash's picture). Clipped ones are left
  // out: the clip may leave some of their rectangle bare.
  const size_t fromWorld = opaqueRects_.size();
  DrawContext::ScreenRect r;
  for (const CanvasItem& item : canvasList_) {
    auto* image = item.clipped ? nullptr : dynamic_cast<Image*>(item.graphic);
    if (image && image->OpaqueScreenRect(*context_, r)) opaqueRects_.push_back(r);
  }
  return opaqueRects_.size() > fromWorld && RectsCoverArea(area);
}

bool Renderer::RectsCoverArea(const SDL_Rect& area) {
  // Rows fully covered by opaque art that spans the area's width.
  std::vector<std::pair<int, int>>& rows = coveredRows_;
  rows.clear();
  const bool exact = context_->software();
  for (const DrawContext::ScreenRect& r : opaqueRects_) {
    int x0, y0, x1, y1;
    if (exact) {
      // The software renderer draws whole pixels, cutting toward zero.
      x0 = static_cast<int>(r.x);
      y0 = static_cast<int>(r.y);
      x1 = x0 + static_cast<int>(r.w);
      y1 = y0 + static_cast<int>(r.h);
    } else {
      // A filtered edge may let the background show through: trust only
      // the pixels well inside.
      x0 = static_cast<int>(std::ceil(r.x)) + 1;
      y0 = static_cast<int>(std::ceil(r.y)) + 1;
      x1 = static_cast<int>(std::floor(r.x + r.w)) - 1;
      y1 = static_cast<int>(std::floor(r.y + r.h)) - 1;
    }
    if (x0 <= area.x && x1 >= area.x + area.w && y1 > y0) rows.emplace_back(y0, y1);
  }
  std::sort(rows.begin(), rows.end());
  int covered = area.y;
  for (const auto& [top, bottom] : rows) {
    if (top > covered) break;
    covered = std::max(covered, bottom);
  }
  return covered >= area.y + area.h;
}

void Renderer::DrawScene(const Scene* scene) {
  if (!sdl_) return;
  UpdateViewport();
  context_->BeginFrame(viewport_, camera_);
  if (scene) {
    CollectDrawList(*scene, &worldList_, &canvasList_);
  } else {
    worldList_.clear();
    canvasList_.clear();
  }

  const SDL_FRect area{viewport_.offsetX, viewport_.offsetY, kCanvasWidth * viewport_.scale,
                       viewport_.canvasHeight * viewport_.scale};
  const SDL_Rect areaPixels{static_cast<int>(area.x), static_cast<int>(area.y),
                            static_cast<int>(area.w), static_cast<int>(area.h)};
  // The letterbox bars are cleared only where the canvas leaves any, and
  // the background is filled only where opaque art does not cover it.
  const bool bars = areaPixels.x > 0 || areaPixels.y > 0 ||
                    areaPixels.x + areaPixels.w < viewport_.screenWidth ||
                    areaPixels.y + areaPixels.h < viewport_.screenHeight;
  if (bars) {
    // Clearing ignores the clip rectangle.
    const Color bars = engine_ ? engine_->screen.letterboxColor : Color::Hex(0x000000);
    SDL_SetRenderDrawColor(sdl_, Channel(bars.r), Channel(bars.g), Channel(bars.b), 255);
    SDL_RenderClear(sdl_);
  }
  if (!OpaqueArtCoversArea(areaPixels)) {
    Color bg = camera_.backgroundColor;
    // Opaque: a plain fill is much cheaper than a blend in the software renderer.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderFillRectF(sdl_, &area);
    ++context_->stats().backgroundFills;
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);

  for (WorldGraphic* g : worldList_) g->Draw(*context_);
  for (const CanvasItem& item : canvasList_) {
    if (item.clipped) context_->PushClip(item.clip);
    item.graphic->Draw(*context_);
    if (item.clipped) context_->PopClip();
  }
  context_->EndFrame();
  SDL_RenderFlush(sdl_);
}

void Renderer::Render(Engine& engine) {
  if (engine_ != &engine) Attach(engine);
  if (!sdl_) {
    shownSoon_.clear();
    return;
  }
  const int64_t uploadsBefore = context_->stats().textureUploads;
  DrawScene(engine.scenes.activeScene());
  if (window_) SDL_RenderPresent(sdl_);
  // At most one picture a frame is made whole or uploaded ahead, and none on
  // a frame that uploaded already: a screen of them at once is the long
  // frame this is here to spare.
  bool uploaded = context_->stats().textureUploads != uploadsBefore;
  for (const std::shared_ptr<const Sprite>& sprite : shownSoon_) {
    uploaded = context_->KeepReady(*sprite, !uploaded) || uploaded;
  }
  shownSoon_.clear();
  // Pictures made ahead for a screen that has not come, or measured and
  // never drawn, do not wait in memory for long: they are made again if
  // they are drawn after all.
  if (++framesRendered_ % kIdlePixelSweepFrames == 0) sprites_.ReleaseIdlePixels();
}

void Renderer::ShowSoon(std::shared_ptr<const Sprite> sprite) {
  // Asked each frame while wanted, and the frames may not be drawn (a
  // simulation without drawing): each picture is listed once.
  if (!sprite || std::find(shownSoon_.begin(), shownSoon_.end(), sprite) != shownSoon_.end()) {
    return;
  }
  shownSoon_.push_back(std::move(sprite));
}

SDL_Surface* Renderer::CaptureFrame() {
  // A window's back buffer is undefined after presenting, so the frame is
  // drawn again from the unchanged scene before it is read.
  if (window_) DrawScene(engine_ ? engine_->scenes.activeScene() : nullptr);
  int w = viewport_.screenWidth, h = viewport_.screenHeight;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return nullptr;
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) !=
      0) {
    SDL_FreeSurface(shot);
    return nullptr;
  }
  return shot;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!sdl_) {
    Log::Error("Screenshot {} not written: no renderer ({})", path, error_);
    return false;
  }
  SDL_Surface* shot = CaptureFrame();
  if (!shot) {
    Log::Error("Screenshot {} not written: cannot read the frame: {}", path, SDL_GetError());
    return false;
  }
  // Every pixel is opaque; PNG readers should not see the surface's unused alpha.
  std::string error;
  const bool written = WritePng(shot, path, error);
  SDL_FreeSurface(shot);
  if (!written) {
    Log::Error("Screenshot {} not written: {}", path, error);
    return false;
  }
  Log::Debug("Screenshot written to {}", path);
  return true;
}

std::optional<Rgba8> Renderer::ReadPixel(int x, int y) {
  if (!sdl_ || x < 0 || y < 0 || x >= viewport_.screenWidth || y >= viewport_.screenHeight) {
    return std::nullopt;
  }
  SDL_Rect r{x, y, 1, 1};
  uint32_t pixel = 0;
  if (SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) {
    return std::nullopt;
  }
  return Rgba8{static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
               static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 24)};
}

}  // namespace engine
