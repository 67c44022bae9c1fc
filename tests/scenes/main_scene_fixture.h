#pragma once
// The real Main scene on the real services, headless: a software surface of
// 540 x 960, silent audio that records what plays, physics, the input system
// fed with injected pointer events, and the settings file in a temporary
// folder. The wall clock moves only with the frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/input/input_system.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/renderer.h"
#include "engine/render/toggle.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "platform/http/http_client.h"
#include "platform/test_support.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"

namespace scenes_test {

using State = MainController::GameState;

class MainSceneTest : public ::testing::Test {
 protected:
  /// `deployment` points the services somewhere (default: nowhere).
  /// `deviceNetwork` stands in the device's own network state (default: the
  /// system's).
  explicit MainSceneTest(
      platform::DeploymentSettings deployment = {},
      std::function<std::unique_ptr<platform::DeviceNetwork>()> deviceNetwork = {}) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::EngineOptions eo;
    eo.assetRoot = NIMBORA_ASSET_DIR;
    eo.wallClock = &wall;
    engine_ = std::make_unique<engine::Engine>(eo);
    scenes::GameServicesOptions so;
    so.dataDir = dir_.File("data");
    so.recordAudio = true;
    so.deployment = std::move(deployment);
    so.deviceNetwork = std::move(deviceNetwork);
    std::string error;
    services_ = scenes::GameServices::Create(*engine_, so, &error);
    EXPECT_TRUE(services_) << error;
  }

  ~MainSceneTest() override {
    services_.reset();
    engine_.reset();
    MainController::gameState = MainController::lastState = State::START;
  }

  /// Loads Main and runs its first frame (the controller builds the track).
  void LoadMain() {
    ASSERT_TRUE(services_);
    scenes::RegisterGameScenes(*engine_, *services_);
    engine_->scenes.LoadScene("Main");
    Frames(1);
    ASSERT_NE(scenes::CurrentMainSceneRefs(), nullptr);
  }

  const scenes::MainSceneRefs& refs() const { return *scenes::CurrentMainSceneRefs(); }
  MainController& mc() const { return *refs().controller; }

  void Frames(int n) {
    engine::RunHeadlessFrames(*engine_, n,
                              [this](int) { wall.Advance(engine::kHeadlessFrameSeconds); });
  }
  /// Runs frames until `done` holds; false if it never did within `maxFrames`.
  template <typename Pred>
  bool RunUntil(Pred done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
    return done();
  }

  /// Frames, waiting on the HTTP client between them, until `done` holds.
  template <typename Pred>
  bool RunNetwork(Pred done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
      services_->http().WaitForActivity(5);
    }
    return done();
  }
  /// Main (unless already loaded), home, then the shop's star tab, with the
  /// connection checked.
  void OpenStarStore(bool load = true) {
    if (load) LoadMain();
    Frames(70);  // the splash overlay has gone and the probe has answered
    RunNetwork([] { return false; }, 30);
    Tap(refs().shop.openButton);
    Tap(refs().shop.starsTab);
    ASSERT_TRUE(refs().shop.starsPanel->activeInHierarchy());
  }

  engine::InputSystem& input() const { return services_->input(); }
  engine::Vec2 ScreenOf(engine::Vec2 canvasPoint) const {
    return input().viewport().CanvasToScreen(canvasPoint);
  }
  /// Taps the middle of any control (a button, tab or field) with the
  /// pointer, as a finger would.
  void Tap(engine::Behaviour* control) {
    ASSERT_NE(control, nullptr);
    auto* rect = control->gameObject().GetComponent<engine::RectTransform>();
    const engine::Vec2 at = ScreenOf(rect->WorldRect().center());
    input().InjectPointerDown(at);
    Frames(1);
    input().InjectPointerUp(at);
    Frames(1);
  }
  /// Drags the finger from one canvas point to another in small steps.
  void Drag(engine::Vec2 fromCanvas, engine::Vec2 toCanvas, int steps = 10) {
    input().InjectPointerDown(ScreenOf(fromCanvas));
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      input().InjectPointerMove(ScreenOf(fromCanvas + (toCanvas - fromCanvas) * t));
      Frames(1);
    }
    input().InjectPointerUp(ScreenOf(toCanvas));
    Frames(1);
  }

  /// Paints the whole frame magenta, then draws the active scene over it;
  /// returns how many pixels of the magenta are left (every row at five
  /// columns, where pictures stacked in rows would leave a seam, and a
  /// coarse grid), and adds to `fills` whether the background was filled.
  /// A frame that skips the background fill must still paint every pixel.
  int StalePixelsAfterDrawing(int64_t& fills) {
    engine::Renderer& renderer = services_->renderer();
    const engine::Color background = renderer.camera().backgroundColor;
    renderer.camera().backgroundColor = engine::Color::Hex(0xff00ff);
    renderer.DrawScene(nullptr);
    renderer.camera().backgroundColor = background;
    const int64_t before = renderer.stats().backgroundFills;
    renderer.DrawScene(engine_->scenes.activeScene());
    fills += renderer.stats().backgroundFills - before;
    const engine::Rgba8 magenta{255, 0, 255, 255};
    const int w = renderer.viewport().screenWidth, h = renderer.viewport().screenHeight;
    int stale = 0;
    for (int y = 0; y < h; ++y) {
      const int step = y % 8 == 0 ? 8 : (w - 1) / 4;
      for (int x = 0; x < w; x += step) stale += renderer.ReadPixel(x, y) == magenta;
    }
    return stale;
  }

  engine::ManualClock wall{1'000'000.0};
  testing_support::TempDir dir_{"scenes"};
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<scenes::GameServices> services_;
};

}  // namespace scenes_test
