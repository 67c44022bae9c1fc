// The nimbora program: reads its flags and the deployment settings, creates
// the services, registers the scenes and runs the frame loop.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "platform/config/deployment_settings_loader.h"
#include "scenes/gallery/art_sprites.h"
#include "scenes/gallery/gallery_scene.h"

namespace {

std::string DefaultConfigPath() {
  return (std::filesystem::path(NIMBORA_DEFAULT_ASSET_DIR).parent_path() / "config" /
          "local-dev.json")
      .string();
}

/// The save folder: --data-dir (created when missing) or the system's.
bool ResolveDataDir(std::string& dir) {
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::cerr << "nimbora: cannot create the data folder " << dir << ": " << ec.message() << "\n";
      return false;
    }
    return true;
  }
  char* pref = SDL_GetPrefPath("Brackenfold", "Nimbora");
  if (!pref) {
    std::cerr << "nimbora: no save folder: " << SDL_GetError() << "\n";
    return false;
  }
  dir = pref;
  SDL_free(pref);
  return true;
}

/// Everything between the flags and SDL's shutdown; the services it makes are
/// gone when it returns.
int RunGame(app::CommandLine cl) {
  if (cl.bot || !cl.reportFile.empty()) {
    std::cerr << "nimbora: --bot and --report are not available yet\n";
    return 2;
  }
  if (cl.headless) {
    // No display is needed or wanted; keep anything the caller chose.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  std::string configPath = cl.configFile.empty() ? DefaultConfigPath() : cl.configFile;
  platform::DeploymentSettings settings;
  std::string configError;
  if (!platform::LoadDeploymentSettings(configPath, settings, configError)) {
    std::cerr << "nimbora: " << configError << "\n";
    return 2;
  }
  if (!ResolveDataDir(cl.dataDir)) return 1;
  if (cl.screenshotEvery > 0) {
    std::error_code ec;
    std::filesystem::create_directories(cl.screenshotDir, ec);
    if (ec) {
      std::cerr << "nimbora: cannot create " << cl.screenshotDir << ": " << ec.message() << "\n";
      return 1;
    }
  }

  engine::EngineOptions eo;
  eo.seed = cl.seed;
  eo.dataPath = cl.dataDir;
  eo.headless = cl.headless;
  engine::Engine engine(eo);
  engine.time.targetFrameRate = 60;
  engine::Log::Debug("Nimbora starting: seed {}, data in {}, settings from {}", cl.seed, cl.dataDir,
                     configPath);

  engine::RendererOptions ro;
  ro.headless = cl.headless;
  ro.assetRoot = engine.resources.root();
  engine::Renderer renderer(ro);
  if (!renderer.ok()) {
    std::cerr << "nimbora: " << renderer.error() << "\n";
    return 1;
  }
  engine::InputSystem input(engine);
  if (renderer.window()) {
    input.SetWindow(renderer.window());
  } else {
    input.SetViewport(renderer.viewport());
  }
  engine.AddSystem(&input);
  engine.AddSystem(&renderer);

  scenes::AddGeneratedSprites(renderer.sprites());
  engine.scenes.Register(scenes::kGallerySceneName, [&renderer](engine::Scene& scene) {
    scenes::BuildGalleryScene(scene, renderer.sprites());
  });
  engine.scenes.LoadScene(0);

  app::LoopOptions lo;
  lo.frames = cl.frames;
  lo.screenshot = cl.screenshot;
  lo.screenshotEvery = cl.screenshotEvery;
  lo.screenshotDir = cl.screenshotDir;
  int exitCode = 0;
  if (cl.headless) {
    if (!app::RunHeadlessLoop(engine, renderer, lo)) exitCode = 1;
  } else {
    if (!app::RunWindowLoop(engine, renderer, lo)) exitCode = 1;
  }

  engine.scenes.UnloadActive();
  engine.RemoveSystem(&renderer);
  engine.RemoveSystem(&input);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  int exitCode = RunGame(*parsed.options);
  // Releases what SDL keeps for the whole process (its D-Bus connection).
  SDL_Quit();
  return exitCode;
}
