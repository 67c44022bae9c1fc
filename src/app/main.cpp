// The nimbora program: reads its flags and the deployment settings, creates
// the services, registers the scenes and runs the frame loop.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/bot/autoplay_bot.h"
#include "app/bot/bot_mode.h"
#include "app/bot/bot_skill.h"
#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/replay/answer_player.h"
#include "app/replay/answer_recorder.h"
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
#include "engine/outside_text.h"
#include "engine/render/button.h"
#include "engine/resources.h"
#include "platform/config/deployment_settings_loader.h"
#include "platform/connectivity/connectivity.h"
#include "platform/http/http_client.h"
#include "platform/opener/desktop_opener.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"
#include "wallet/exchange_desk.h"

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
    // The parent waiting for this line will wait in vain: say so where the
    // other start-up failures are said, once.
    std::cerr << "nimbora: --ready-fd " << fd << ": cannot write: " << std::strerror(errno) << "\n";
  }
  close(fd);
}

/// The fingerprint of the deployment settings file at `path`; empty when it
/// cannot be read (loading it then says why).
std::string SettingsFingerprint(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return app::DeploymentSettingsFingerprint(text.str());
}

/// Reads --replay's file and takes from it what the flags leave open: the
/// seed, the scene, the autostart and the number of frames. A recording made
/// with other settings, or flags that contradict it, are refused.
bool LoadReplay(app::CommandLine& cl, const std::string& configPath,
                std::optional<app::InputRecording>& replay) {
  if (cl.replayFile.empty()) return true;
  std::string error;
  replay = app::LoadInputRecording(cl.replayFile, error);
  if (!replay) {
    std::cerr << "nimbora: " << error << "\n";
    return false;
  }
  const std::string settings = SettingsFingerprint(configPath);
  if (!settings.empty() && settings != replay->settings) {
    std::cerr << "nimbora: the input recording " << cl.replayFile
              << " was made with other deployment settings than " << configPath
              << ": give the --config it was recorded with\n";
    return false;
  }
  const std::string recordedAutostart = replay->autostart.empty() ? "none" : replay->autostart;
  if ((cl.sceneGiven && cl.scene != replay->scene) ||
      (cl.autostartGiven && cl.autostart != replay->autostart)) {
    std::cerr << "nimbora: the input recording " << cl.replayFile << " was made with --scene "
              << replay->scene << " and autostart " << recordedAutostart
              << ": leave the flags out or give the same\n";
    return false;
  }
  cl.scene = replay->scene;
  cl.autostart = replay->autostart;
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
  std::string configPath = cl.configFile.empty() ? DefaultConfigPath() : cl.configFile;
  std::optional<app::InputRecording> replay;
  if (!LoadReplay(cl, configPath, replay)) return 2;
  if (cl.headless) {
    // No display is needed or wanted; keep anything the caller chose.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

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

  // The developer's log beside the save: every line, rotated at 1 MiB with
  // two older files kept. The console shows only what the player acts on.
  const std::string logFile = (std::filesystem::path(cl.dataDir) / "nimbora.log").string();
  std::string logError;
  std::error_code logFolderError;
  std::filesystem::create_directories(cl.dataDir, logFolderError);
  if (!engine::Log::OpenFile(logFile, 1024 * 1024, 2, logError)) {
    std::cerr << "nimbora: the log file " << logFile << " cannot be written (" << logError
              << "); logging to the console only\n";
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
  engine::Log::Info("Nimbora starting with seed {} ({}), data in {} (log: {})", cl.seed,
                    cl.seedGiven ? "from --seed"
                    : replay     ? "from the input recording"
                                 : "drawn at start; --seed replays this run",
                    cl.dataDir, logFile);
  engine::Log::Debug("Deployment settings from {}", configPath);

  so.headless = cl.headless;
  so.width = cl.width;
  so.height = cl.height;
  engine.screen.portraitDevice = cl.phone;
  // A desktop has no cut-outs; --safe-area stands in for a phone's.
  engine.screen.safeArea.top = cl.safeTop;
  engine.screen.safeArea.bottom = cl.safeBottom;
  so.dataDir = cl.dataDir;
  // Every answer from outside passes the recorder, or comes from the
  // recording in a replay, which sends nothing.
  app::AnswerRecorder answerRecorder;
  std::unique_ptr<app::AnswerPlayer> answerPlayer;
  platform::HttpAnswerTap* httpTap = nullptr;
  platform::ConnectivityAnswerTap* connectivityTap = nullptr;
  if (replay) {
    answerPlayer = std::make_unique<app::AnswerPlayer>(engine, std::move(replay->answers));
    so.deviceNetwork = [&answerPlayer] { return answerPlayer->MakeDeviceNetwork(); };
    so.adAnswers = answerPlayer.get();
    httpTap = answerPlayer.get();
    connectivityTap = answerPlayer.get();
  } else if (!cl.recordFile.empty()) {
    so.deviceNetwork = [&answerRecorder] { return answerRecorder.MakeDeviceNetwork(); };
    so.adAnswers = &answerRecorder;
    httpTap = &answerRecorder;
    connectivityTap = &answerRecorder;
  }
  std::string error;
  std::unique_ptr<scenes::GameServices> services = scenes::GameServices::Create(engine, so, &error);
  if (!services) {
    std::cerr << "nimbora: " << error << "\n";
    return 1;
  }
  services->http().SetAnswerTap(httpTap);
  services->connectivity().SetAnswerTap(connectivityTap);
  // Pages and documents open in the system's browser or viewer; a headless
  // run has none, and says so instead.
  if (cl.headless) {
    engine.app.SetUrlOpener([](const std::string& url) {
      engine::Log::Info("headless run: not opening {}", engine::LogSafe(url));
      return false;
    });
  } else {
    engine.app.SetUrlOpener([](const std::string& url) {
      // The system's opener answers "launched" even when nothing can show
      // the file: a document is handed over only where a viewer exists.
      if (url.rfind("file://", 0) == 0 && url.ends_with(".pdf") &&
          !(platform::DesktopOpenCommandExists() &&
            platform::DesktopHasOpenerFor("application/pdf"))) {
        engine::Log::Info("no program here opens PDF files: not opening {}", url);
        return false;
      }
      if (SDL_OpenURL(url.c_str()) == 0) return true;
      engine::Log::Error("the system could not open {}: {}", engine::LogSafe(url), SDL_GetError());
      return false;
    });
  }
  // Recording starts before the scene is built, so every answer the game
  // asks for is in the file.
  app::InputRecorder recorder(engine, services->input());
  if (!cl.recordFile.empty()) {
    app::InputRecording start;
    start.seed = cl.seed;
    start.scene = cl.scene;
    start.autostart = cl.autostart;
    start.settings = SettingsFingerprint(configPath);
    std::string recordError;
    if (!recorder.Start(cl.recordFile, std::move(start), recordError)) {
      std::cerr << "nimbora: " << recordError << "\n";
      return 1;
    }
    answerRecorder.Attach(recorder);
    // A replay that records writes the answers it serves: the same session
    // again.
    if (answerPlayer) answerPlayer->Echo(recorder);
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
  // A quit during an exchange waits for its answer, so stars the service
  // has been paid for are stored before the process ends.
  services->exchanges().FinishInFlight();
  if (answerPlayer && answerPlayer->unserved() > 0 && replay->endFrame &&
      cl.frames >= *replay->endFrame) {
    engine::Log::Error(
        "replay: {} recorded answers from outside were never asked for: the run parted from "
        "its recording",
        answerPlayer->unserved());
  }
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
  engine::Log::CloseFile();
  return exitCode;
}
