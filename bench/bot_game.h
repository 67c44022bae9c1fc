#pragma once
// One program's worth of game for the benchmarks that let the autoplay bot
// play: engine, services, the Main scene and the bot. The wall clock moves
// 1/60 s with each frame, as if the frames ran in real time, so a seed
// replays exactly however fast the machine is. Without a picture size the
// Renderer is taken out: drawing is not needed to play.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/bot/autoplay_bot.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/render/renderer.h"
#include "game/main_controller.h"
#include "platform/config/deployment_settings_loader.h"
#include "scenes/main/main_scene.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"

namespace bench_support {

/// The local-development deployment settings the runs play with; says why on
/// stderr when they cannot be read.
inline bool LoadLocalDevSettings(const char* who, platform::DeploymentSettings& out) {
  const std::string config =
      (std::filesystem::path(NIMBORA_ASSET_DIR).parent_path() / "config" / "local-dev.json")
          .string();
  std::string error;
  if (platform::LoadDeploymentSettings(config, out, error)) return true;
  std::fprintf(stderr, "%s: %s\n", who, error.c_str());
  return false;
}

struct BotGame {
  using State = MainController::GameState;

  engine::ManualClock wall{1'000'000.0};
  std::filesystem::path dataDir;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<scenes::GameServices> services;
  std::unique_ptr<app::AutoplayBot> bot;

  /// `width` x `height` > 0: draw every frame at that size (for pictures).
  bool Open(const char* who, uint64_t seed, app::BotOptions options, int width = 0,
            int height = 0) {
    dataDir = std::filesystem::temp_directory_path() /
              (std::string("nimbora-") + who + "-" + std::to_string(getpid()) + "-" +
               std::to_string(seed));
    std::filesystem::remove_all(dataDir);
    engine::EngineOptions eo;
    eo.seed = seed;
    eo.dataPath = dataDir.string();
    eo.wallClock = &wall;
    eo.headless = width > 0;
    engine = std::make_unique<engine::Engine>(eo);
    scenes::GameServicesOptions so;
    so.dataDir = dataDir.string();
    if (width > 0) {
      so.headless = true;
      so.width = width;
      so.height = height;
    }
    std::string error;
    if (!LoadLocalDevSettings(who, so.deployment)) return false;
    services = scenes::GameServices::Create(*engine, so, &error);
    if (!services) {
      std::fprintf(stderr, "%s: %s\n", who, error.c_str());
      return false;
    }
    if (width <= 0) engine->RemoveSystem(&services->renderer());
    scenes::RegisterGameScenes(*engine, *services);
    bot = std::make_unique<app::AutoplayBot>(services->input(), scenes::CurrentMainSceneRefs,
                                             options);
    engine->AddSystem(bot.get());
    engine->scenes.LoadScene(scenes::kMainSceneName);
    return true;
  }

  ~BotGame() {
    if (engine && bot) engine->RemoveSystem(bot.get());
    services.reset();
    bot.reset();
    engine.reset();
    std::filesystem::remove_all(dataDir);
    MainController::gameState = MainController::lastState = State::START;
  }

  void Frame() {
    engine->RunFrame(engine::kHeadlessFrameSeconds);
    wall.Advance(engine::kHeadlessFrameSeconds);
  }
};

}  // namespace bench_support
