#pragma once
// The real Main scene, headless at 540 x 960, with the bot added after the
// game's services as the program adds it. Both clocks are manual and move
// 1/60 s with each frame, so a seed replays exactly. Settings live in a fresh
// folder per game; the local development config has no reachable probe, so a
// fatal hit breaks the rocket and the game goes home.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/bot/autoplay_bot.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "game/main_controller.h"
#include "platform/config/deployment_settings_loader.h"
#include "platform/test_support.h"
#include "scenes/main/main_scene.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"

namespace bot_test {

class RealGame {
 public:
  using State = MainController::GameState;

  RealGame(uint64_t seed, const std::string& folder, app::BotOptions botOptions = {},
           bool draw = false)
      : dir_(folder) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MainController::gameState = MainController::lastState = State::START;
    engine::EngineOptions eo;
    eo.seed = seed;
    eo.dataPath = dir_.path().string();
    eo.frameClock = &clock;
    eo.wallClock = &clock;
    engine_ = std::make_unique<engine::Engine>(eo);
    scenes::GameServicesOptions so;
    so.dataDir = dir_.path().string();
    std::string error;
    const std::string config = std::string(NIMBORA_SOURCE_DIR) + "/config/local-dev.json";
    EXPECT_TRUE(platform::LoadDeploymentSettings(config, so.deployment, error)) << error;
    services_ = scenes::GameServices::Create(*engine_, so, &error);
    if (!services_) {
      ADD_FAILURE() << error;
      return;
    }
    if (!draw) engine_->RemoveSystem(&services_->renderer());
    scenes::RegisterGameScenes(*engine_, *services_);
    bot_ = std::make_unique<app::AutoplayBot>(services_->input(), scenes::CurrentMainSceneRefs,
                                              botOptions);
    engine_->AddSystem(bot_.get());
    engine_->scenes.LoadScene(scenes::kMainSceneName);
  }

  ~RealGame() {
    if (bot_) engine_->RemoveSystem(bot_.get());
    services_.reset();
    bot_.reset();
    engine_.reset();
    MainController::gameState = MainController::lastState = State::START;
  }

  bool ok() const { return services_ != nullptr; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine_->RunFrame(engine::kHeadlessFrameSeconds);
      clock.Advance(engine::kHeadlessFrameSeconds);
    }
  }
  /// Frames until `done`, at most `maxFrames`; whether it came.
  template <typename Pred>
  bool RunUntil(Pred done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
    return done();
  }

  const scenes::MainSceneRefs& refs() const { return *scenes::CurrentMainSceneRefs(); }
  engine::Engine& engine() { return *engine_; }
  engine::InputSystem& input() { return services_->input(); }
  app::AutoplayBot& bot() { return *bot_; }

  engine::ManualClock clock{1'000'000.0};

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<scenes::GameServices> services_;
  std::unique_ptr<app::AutoplayBot> bot_;
};

}  // namespace bot_test
