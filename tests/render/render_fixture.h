#pragma once
// A headless engine with the software renderer and one scene built by the
// test, for checking real pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace render_test {

inline std::vector<uint8_t> SolidPixels(int w, int h, uint8_t r, uint8_t g, uint8_t b,
                                        uint8_t a = 255) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return px;
}

class RenderFixture : public ::testing::Test {
 protected:
  explicit RenderFixture(engine::RendererOptions options = {}) {
    engine::EngineOptions eo;
    eo.frameClock = &clock;
    eo.wallClock = &clock;
    engine_ = std::make_unique<engine::Engine>(eo);
    renderer = std::make_unique<engine::Renderer>(options);
    engine_->AddSystem(renderer.get());
    // Flat background so blends are easy to predict.
    renderer->camera().backgroundColor = engine::Color::Hex(0x202020);
  }
  ~RenderFixture() override {
    engine_->scenes.UnloadActive();
    engine_->RemoveSystem(renderer.get());
  }

  engine::Engine& eng() { return *engine_; }

  /// Builds a scene with `build` and makes it active.
  engine::Scene& Load(std::function<void(engine::Scene&)> build) {
    engine_->scenes.Register("Test" + std::to_string(engine_->scenes.sceneCount()),
                             std::move(build));
    engine_->scenes.LoadScene(engine_->scenes.sceneCount() - 1);
    return *engine_->scenes.activeScene();
  }

  /// A canvas root object with a RectTransform filling the canvas.
  static engine::GameObject* MakeCanvas(engine::Scene& s, int order = 0) {
    engine::GameObject* c = s.CreateObject("Canvas");
    c->AddComponent<engine::RectTransform>()->StretchToParent();
    c->AddComponent<engine::Canvas>()->sortingOrder = order;
    return c;
  }

  /// A canvas element of `size` centred at `pos` under `parent`.
  static engine::GameObject* MakeElement(engine::Scene& s, engine::GameObject* parent,
                                         engine::Vec2 pos, engine::Vec2 size,
                                         const char* name = "Element") {
    engine::GameObject* o = s.CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }

  void Frames(int n) { engine::RunHeadlessFrames(*engine_, n); }

  engine::Rgba8 Pixel(int x, int y) { return renderer->ReadPixel(x, y).value_or(engine::Rgba8{}); }

  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Renderer> renderer;
};

inline bool Near(engine::Rgba8 p, int r, int g, int b, int tolerance = 3) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

}  // namespace render_test
