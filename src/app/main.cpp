// The nimbora program: reads its flags and the deployment settings, creates
// the services, registers the scenes and runs the frame loop.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/bot/autoplay_bot.h"
#include "app/bot/bot_mode.h"
#include "app/bot/bot_skill.h"
#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/replay/input_recorder.h"
#include "app/replay/input_recording.h"
#include "app/replay/input_replayer.h"
#include "app/report/run_report.h"
#include "app/report/vitals_log.h"
#include "engine/allocator_settings.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/resources.h"
#include "platform/config/deployment_settings_loader.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"

namespace {

// The local-development settings in a source build, the release settings in
// the installed package.
std::string DefaultConfigPath() {
  return NIMBORA_DEFAULT_CONFIG_FILE;
}

/// The save folder: --data-dir, or the system's.
bool ResolveDataDir(std::string& dir) {
  if (!dir.empty()) return true;
  char* pref = SDL_GetPrefPath("Brackenfold", "Nimbora");
  if (!pref) {
    std::cerr << "nimbora: no save folder: " << SDL_GetError() << "\n";
    return false;
  }
  dir = pref;
  SDL_free(pref);
  return true;
}

/// Development: presses a home button once the game scene has started (the
/// tiles are built on its first frame; the button is pressed on the next),
/// after the splash when there is one.
std::function<void(int)> AutoStart(const std::string& mode) {
  if (mode.empty()) return {};
  return [mode, firstFrame = -1, pressed = false](int frame) mutable {
    const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs();
    if (pressed || !refs) return;
    if (firstFrame < 0) {
      firstFrame = frame;
      return;
    }
    pressed = true;
    engine::Button* button =
        mode == "classic" ? refs->playClassicButton : refs->playChallengeButton;
    if (button) {
      button->Press();
    } else {
      engine::Log::Error("--autostart {}: the home frame is not there", mode);
    }
  };
}

/// Tells the process timing the start-up that the first frame is shown.
void SayReady(int fd) {
  static constexpr char kReady[] = "ready\n";
  if (write(fd, kReady, sizeof kReady - 1) != static_cast<ssize_t>(sizeof kReady - 1)) {
    engine::Log::Error("--ready-fd {}: cannot write: {}", fd, std::strerror(errno));
  }
  close(fd);
}

/// Reads --replay's file and takes from it what the flags leave open: the
/// seed and the number of frames.
bool LoadReplay(app::CommandLine& cl, std::optional<app::InputRecording>& replay) {
  if (cl.replayFile.empty()) return true;
  std::string error;
  replay = app::LoadInputRecording(cl.replayFile, error);
  if (!replay) {
    std::cerr << "nimbora: " << error << "\n";
    return false;
  }
  if (!cl.seedGiven) cl.seed = replay->seed;
  if (cl.frames == 0) {
    if (!replay->endFrame || *replay->endFrame < 1) {
      std::cerr << "nimbora: the input recording " << cl.replayFile
                << " has no end line (the session did not close): give --frames N\n";
      return false;
    }
    cl.frames = static_cast<int>(*replay->endFrame);
  }
  return true;
}

/// Everything between the flags and SDL's shutdown; the services it makes are
/// gone when it returns.
int RunGame(app::CommandLine cl) {
  std::optional<app::InputRecording> replay;
  if (!LoadReplay(cl, replay)) return 2;
  if (cl.headless) {
    // No display is needed or wanted; keep anything the caller chose.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  std::string configPath = cl.configFile.empty() ? DefaultConfigPath() : cl.configFile;
  scenes::GameServicesOptions so;
  std::string configError;
  if (!platform::LoadDeploymentSettings(configPath, so.deployment, configError)) {
    std::cerr << "nimbora: " << configError << "\n";
    return 2;
  }
  engine::Resources installed(NIMBORA_DEFAULT_ASSET_DIR);
  so.obstacles = scenes::ReadInstalledObstacles(installed, configError);
  if (!so.obstacles) {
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
  // Headless frames last a fixed 1/60 s; the wall clock keeps in step with
  // them (from the real local time) so a seed replays a run exactly.
  engine::SystemWallClock realWallClock;
  // A replay starts from the recorded wall clock, so dates the game reads
  // (rewards, expiries) are the recorded ones.
  engine::ManualClock headlessWallClock(replay ? replay->wallClockStart
                                               : realWallClock.LocalSecondsSince1970());
  if (cl.headless) engine.SetWallClock(&headlessWallClock);
  engine::Log::Info("Nimbora starting with seed {} ({}), data in {}", cl.seed,
                    cl.seedGiven ? "from --seed"
                    : replay     ? "from the input recording"
                                 : "drawn at start; --seed replays this run",
                    cl.dataDir);
  engine::Log::Debug("Deployment settings from {}", configPath);

  so.headless = cl.headless;
  so.dataDir = cl.dataDir;
  std::string error;
  std::unique_ptr<scenes::GameServices> services = scenes::GameServices::Create(engine, so, &error);
  if (!services) {
    std::cerr << "nimbora: " << error << "\n";
    return 1;
  }
  // Pages and documents open in the system's browser or viewer; a headless
  // run has none, and says so instead.
  if (cl.headless) {
    engine.app.SetUrlOpener([](const std::string& url) {
      engine::Log::Info("headless run: not opening {}", url);
      return false;
    });
  } else {
    engine.app.SetUrlOpener([](const std::string& url) {
      if (SDL_OpenURL(url.c_str()) == 0) return true;
      engine::Log::Error("the system could not open {}: {}", url, SDL_GetError());
      return false;
    });
  }
  scenes::RegisterGameScenes(engine, *services);
  engine.scenes.LoadScene(cl.scene);

  app::LoopOptions lo;
  lo.frames = cl.frames;
  lo.screenshot = cl.screenshot;
  lo.screenshotEvery = cl.screenshotEvery;
  lo.screenshotDir = cl.screenshotDir;
  std::unique_ptr<app::AutoplayBot> bot;
  if (cl.bot) {
    app::BotOptions bo;
    bo.mode = app::ParseBotMode(cl.botMode).value_or(app::BotMode::kClassic);
    bo.skill = app::ParseBotSkill(cl.botSkill).value_or(app::BotSkill::kPerfect);
    if (bo.skill == app::BotSkill::kPrescient) {
      // The profiles of people carry their own figures.
      app::HumanSkillOptions limits;
      limits.reactionSeconds = static_cast<float>(cl.botReactionMs) / 1000.0f;
      limits.fingerScreensPerSecond = cl.botFingerSpeed;
      bo.human = limits;
    }
    // Secrets come from the environment only, never from the command line.
    bo.wallet = app::BotWallet::FromEnvironment();
    bot = std::make_unique<app::AutoplayBot>(services->input(), scenes::CurrentMainSceneRefs, bo);
    engine.AddSystem(bot.get());
  }
  app::InputRecorder recorder(engine, services->input());
  if (!cl.recordFile.empty()) {
    std::string recordError;
    if (!recorder.Start(cl.recordFile, cl.seed, recordError)) {
      std::cerr << "nimbora: " << recordError << "\n";
      return 1;
    }
  }
  std::unique_ptr<app::InputReplayer> replayer;
  if (replay) {
    replayer = std::make_unique<app::InputReplayer>(services->input(), std::move(*replay));
    engine.AddSystem(replayer.get());
    replayer->Prime();
  }
  app::RunReport report(engine);
  app::VitalsLog vitals(engine, report);
  if (!cl.vitalsFile.empty()) {
    std::string vitalsError;
    if (!vitals.Open(cl.vitalsFile, vitalsError)) {
      std::cerr << "nimbora: " << vitalsError << "\n";
      return 1;
    }
  }
  lo.frameCost = [&report, &vitals](double seconds) {
    report.OnFrame(seconds);
    vitals.OnFrame(seconds);
  };
  lo.afterFrame = [&, autostart = AutoStart(cl.autostart)](int frame) {
    if (frame == 0 && cl.readyFd >= 0) SayReady(cl.readyFd);
    if (autostart) autostart(frame);
    if (cl.headless) headlessWallClock.Advance(engine::kHeadlessFrameSeconds);
  };
  bool ok = cl.headless ? app::RunHeadlessLoop(engine, services->renderer(), lo)
                        : app::RunWindowLoop(engine, services->renderer(), lo);
  // The report reads the stored best score and level: write it while the
  // settings are still open.
  if (!cl.reportFile.empty()) {
    std::string reportError;
    if (!report.Write(cl.reportFile, &reportError)) {
      std::cerr << "nimbora: " << reportError << "\n";
      ok = false;
    }
  }
  if (!cl.recordFile.empty()) {
    std::string recordError;
    if (!recorder.Finish(recordError)) {
      std::cerr << "nimbora: " << recordError << "\n";
      ok = false;
    }
  }
  if (!vitals.ok()) {
    std::cerr << "nimbora: the vitals log " << cl.vitalsFile << " could not be written in full\n";
    ok = false;
  }
  if (replayer) engine.RemoveSystem(replayer.get());
  if (bot) engine.RemoveSystem(bot.get());
  services.reset();  // unloads the scene first
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  engine::ReturnLargeBlocksWhenFreed();
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  engine::Log::SetConsoleLevel(parsed.options->logLevel);
  int exitCode = RunGame(*parsed.options);
  // Releases what SDL keeps for the whole process (its D-Bus connection).
  SDL_Quit();
  return exitCode;
}
