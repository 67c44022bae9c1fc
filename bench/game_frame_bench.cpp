// What one frame of the game costs while the autoplay bot plays Classic runs
// in the real Main scene, headless at 540 x 960: the median and 99th
// percentile of a frame with drawing and without (the Renderer taken out of
// the frame); the floor of drawing (the same frames' SDL calls played again
// through SDL alone); one fixed step of the simulation against a bare
// b2World::Step of a copy of the live world; allocations per frame counting
// every malloc of the process, libraries included, and which frames allocate;
// resident memory after ten minutes of play; and the start-up of the real
// program (from exec to its first frame shown, timed by this process).
// Prints the figures and writes them to out/perf.json; asserts nothing.
//
// Usage: game_frame_bench [minutes of drawn play, default 10] [seed, default 1]
//
// It also runs the bot's survey (scripts/bot-survey): how long the first
// Classic run lasts for each of a range of seeds, with a cap of game time per
// run, and how far one pass through the challenge levels gets.
//
// Usage: game_frame_bench survey [classic|challenge|both] [seeds, default 20]
//                               [cap minutes per Classic run, default 10]
//                               [cap minutes for the challenge pass, default 60]
// BOT_TRACE=1 prints the last second and a half before each fatal hit.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/autoplay_bot.h"
#include "app/bot/bot_mode.h"
#include "app/bot/shield_policy.h"
#include "app/bot/world_view.h"
#include "app/report/frame_cost_stats.h"
#include "engine/allocator_settings.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "platform/config/deployment_settings_loader.h"
#include "scenes/main/main_scene.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"

#include "bot_game.h"
#include "engine/physics/physics_world.h"
#include "malloc_counter.h"
#include "presented_frames.h"
#include "sdl_draw_replay.h"
#include "world_copy.h"
#include "worst_frame.h"

using bench_support::LoadLocalDevSettings;

namespace {

/// Taken while the program's statics are set up: as close to the process
/// start as this code can see.
engine::SystemFrameClock gClock;
const double gProcessStart = gClock.NowSeconds();

/// A line of /proc/self/status in kilobytes ("VmRSS", "RssAnon", "RssFile").
long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

/// Passes the frame's turns on to the bot and counts what the bot itself
/// allocates, to tell the bot's share from the game's.
class CountedBot : public engine::EngineSystem {
 public:
  explicit CountedBot(app::AutoplayBot& bot) : bot_(bot) {}
  void PollEvents(engine::Engine& engine) override {
    const long long before = gAllocations.load();
    const double start = gClock.NowSeconds();
    bot_.PollEvents(engine);
    seconds += gClock.NowSeconds() - start;
    allocations += gAllocations.load() - before;
  }
  void OnSceneUnloading(engine::Engine& engine, engine::Scene& scene) override {
    bot_.OnSceneUnloading(engine, scene);
  }
  long long allocations = 0;
  double seconds = 0;

 private:
  app::AutoplayBot& bot_;
};

/// Counts the fixed steps the engine takes.
class StepCounter : public engine::EngineSystem {
 public:
  void FixedStep(engine::Engine&, float) override { ++steps; }
  long long steps = 0;
};

double Median(std::vector<double> values) {
  return values.empty() ? 0.0 : app::Percentile(values, 50);
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

/// Milliseconds from starting the real program to its first frame shown,
/// as the program reports it on a pipe (--ready-fd): loading its libraries,
/// what the first scene needs and its first drawn frame. `exitMs` gets the
/// time to its exit after that one frame. Medians of `runs`; negative when
/// the program cannot be run.
double StartupMilliseconds(const std::filesystem::path& game, int runs, double& exitMs) {
  std::vector<double> times, exits;
  exitMs = -1;
  for (int i = 0; i < runs; ++i) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("nimbora-startup-" + std::to_string(getpid())))
            .string();
    std::filesystem::remove_all(dataDir);
    int ready[2];
    if (pipe(ready) != 0) return -1;
    // Only async-signal-safe calls between fork and exec (this process has
    // threads), and nothing left in stdio's buffers for the child to write
    // out a second time.
    const std::string fd = std::to_string(ready[1]);
    std::fflush(nullptr);
    const double start = gClock.NowSeconds();
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      const int devNull = open("/dev/null", O_WRONLY);
      if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
      }
      execl(game.c_str(), game.c_str(), "--headless", "--frames", "1", "--seed", "1", "--data-dir",
            dataDir.c_str(), "--ready-fd", fd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    char line[16];
    const ssize_t got = child > 0 ? read(ready[0], line, sizeof line) : -1;
    const double shown = gClock.NowSeconds() - start;
    close(ready[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || got <= 0) {
      std::filesystem::remove_all(dataDir);
      return -1;
    }
    times.push_back(shown);
    exits.push_back(gClock.NowSeconds() - start);
    std::filesystem::remove_all(dataDir);
  }
  exitMs = Median(exits) * 1000.0;
  return Median(times) * 1000.0;
}

/// The machine's load while the benchmark ran (1, 5, 15 minutes).
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double a = 0, b = 0, c = 0;
  in >> a >> b >> c;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", a, b, c);
  return buf;
}

/// Why a frame allocated, as far as the game's state tells.
std::string Reason(int spawnBefore, int spawnAfter, MainController::GameState before,
                   MainController::GameState after) {
  if (before != after) {
    return std::string("state ") + std::string(MainController::StateName(before)) + " -> " +
           std::string(MainController::StateName(after));
  }
  if (spawnAfter != spawnBefore) return "level spawn (new obstacle group)";
  return "other";
}

/// What a frame did besides its usual work, as the renderer and the game's
/// state tell: to see which work the slowest frames share.
struct FrameWork {
  bool uploaded = false;  // a picture was uploaded (first shown or made again)
  bool painted = false;   // a label was painted
  bool spawned = false;   // a new obstacle group was placed
  bool stateChanged = false;
};

struct Phase {
  std::vector<double> costs;
  std::vector<long long> allocations;
  std::vector<FrameWork> work;
  std::map<std::string, std::pair<int, long long>> allocatingFrames;  // reason -> frames, allocs

  /// Room for `frames` more, grown geometrically: the simulation phase plays
  /// one frame at a time, and growing to the exact size each time would copy
  /// the whole record between frames, leaving the caches cold for the step
  /// being measured.
  void Reserve(size_t frames) {
    const size_t wanted = costs.size() + frames;
    if (costs.capacity() >= wanted) return;
    const size_t room = std::max(wanted, 2 * costs.capacity());
    costs.reserve(room);
    allocations.reserve(room);
    work.reserve(room);
  }
};

/// Runs `frames` bot-played frames, each timed around RunFrame.
/// `stats`, when given, is the renderer's: each frame's uploads and paints.
void Play(engine::Engine& engine, engine::ManualClock& wall, int frames, Phase& phase,
          const engine::RenderStats* stats = nullptr) {
  phase.Reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames && !engine.app.quitRequested(); ++i) {
    MainController* mc = MainController::instance;
    const int spawnBefore = mc ? mc->spawnLevel : 0;
    const auto stateBefore = MainController::gameState;
    const long long uploadsBefore = stats ? stats->textureUploads : 0;
    const long long paintsBefore = stats ? stats->textRasterizations : 0;
    const long long allocBefore = gAllocations.load();
    const double start = gClock.NowSeconds();
    engine.RunFrame(engine::kHeadlessFrameSeconds);
    const double cost = gClock.NowSeconds() - start;
    wall.Advance(engine::kHeadlessFrameSeconds);
    const long long allocs = gAllocations.load() - allocBefore;
    phase.costs.push_back(cost);
    phase.allocations.push_back(allocs);
    mc = MainController::instance;
    FrameWork work;
    work.uploaded = stats && stats->textureUploads != uploadsBefore;
    work.painted = stats && stats->textRasterizations != paintsBefore;
    work.spawned = (mc ? mc->spawnLevel : 0) != spawnBefore;
    work.stateChanged = MainController::gameState != stateBefore;
    phase.work.push_back(work);
    if (allocs > 0) {
      auto& entry = phase.allocatingFrames[Reason(spawnBefore, mc ? mc->spawnLevel : 0, stateBefore,
                                                  MainController::gameState)];
      entry.first += 1;
      entry.second += allocs;
    }
  }
}

void PrintPhase(const char* name, Phase& phase) {
  std::vector<double> costs = phase.costs;
  const double median = app::Percentile(costs, 50) * 1000.0;
  const double p99 = app::Percentile(costs, 99) * 1000.0;
  long long frames = 0, allocating = 0, total = 0;
  for (long long a : phase.allocations) {
    ++frames;
    total += a;
    allocating += a > 0;
  }
  std::printf("| %-26s | %8lld | %9.3f | %9.3f | %10.2f | %9lld |\n", name, frames, median, p99,
              frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0, allocating);
}

void PrintAllocating(const char* name, const Phase& phase) {
  for (const auto& [reason, counts] : phase.allocatingFrames) {
    std::printf("  %-12s %-40s %6d frames, %8lld allocations\n", name, reason.c_str(), counts.first,
                counts.second);
  }
}

/// The work frame `i` of `phase` did, as a short list ("none of these" when
/// it did only the usual).
std::string WorkOf(const Phase& phase, size_t i) {
  const FrameWork& w = phase.work[i];
  std::string what;
  if (w.stateChanged) what += "state change, ";
  if (w.spawned) what += "new obstacle group, ";
  if (w.uploaded) what += "picture upload, ";
  if (w.painted) what += "label paint, ";
  if (phase.allocations[i] > 0) what += "allocation, ";
  return what.empty() ? "none of these" : what.substr(0, what.size() - 2);
}

/// Every drawn frame by the work it did: what each kind of one-off work
/// costs against a frame that did none of it.
void PrintByWork(const Phase& phase) {
  std::map<std::string, std::vector<double>> byWork;  // work -> costs
  for (size_t i = 0; i < phase.costs.size() && i < phase.work.size(); ++i) {
    byWork[WorkOf(phase, i)].push_back(phase.costs[i]);
  }
  std::printf("\nAll drawn frames, by what they did:\n");
  for (auto& [what, costs] : byWork) {
    double sum = 0;
    for (double c : costs) sum += c;
    const double mean = sum / static_cast<double>(costs.size()) * 1000.0;
    const double median = app::Percentile(costs, 50) * 1000.0;
    std::printf("  %-60s %6zu frames, median %.3f ms, mean %.3f ms\n", what.c_str(), costs.size(),
                median, mean);
  }
}

/// The frames above the 99th percentile, by the work they did.
void PrintSlowest(const Phase& phase) {
  std::vector<double> costs = phase.costs;
  const double p99 = app::Percentile(costs, 99);
  std::map<std::string, std::pair<int, double>> byWork;  // work -> frames, summed ms
  int slow = 0;
  for (size_t i = 0; i < phase.costs.size() && i < phase.work.size(); ++i) {
    if (phase.costs[i] <= p99) continue;
    ++slow;
    auto& entry = byWork[WorkOf(phase, i)];
    entry.first += 1;
    entry.second += phase.costs[i] * 1000.0;
  }
  std::printf("\nThe %d drawn frames above the 99th percentile (%.3f ms), by what they did:\n",
              slow, p99 * 1000.0);
  for (const auto& [what, entry] : byWork) {
    std::printf("  %-60s %6d frames, mean %.3f ms\n", what.c_str(), entry.first,
                entry.second / entry.first);
  }
}

}  // namespace

namespace survey {

using State = MainController::GameState;

/// The game of one survey run, without drawing.
struct Game : bench_support::BotGame {
  bool Open(uint64_t seed, app::BotMode mode) {
    app::BotOptions options;
    options.mode = mode;
    return BotGame::Open("bot-survey", seed, options);
  }
};

std::string Describe(const app::WorldView& v, int frame, engine::Vec2 target) {
  char buf[4096];
  int n = std::snprintf(buf, sizeof buf, "f%6d sh(%.2f,%.2f) tg(%.2f,%.2f) |", frame, v.shield.x,
                        v.shield.y, target.x, target.y);
  for (const auto& o : v.obstacles) {
    if (o.position.y > 9.6f || n > 3800) continue;
    n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n),
                       " [%u %.2f,%.2f v%.1f,%.1f a%.1f r%.2f t%.2f]",
                       static_cast<unsigned>(o.key >> 32), o.position.x, o.position.y, o.velocity.x,
                       o.velocity.y, o.acceleration.y, o.radius,
                       app::ShieldPolicy::TimeToDanger(v, o));
  }
  return buf;
}

/// Seconds the first Classic run of `seed` lasted (capped).
double ClassicRun(uint64_t seed, double capSeconds, bool trace) {
  Game game;
  if (!game.Open(seed, app::BotMode::kClassic)) return -1;
  for (int i = 0; i < 60 * 30 && MainController::gameState != State::PLAYING; ++i) game.Frame();
  if (MainController::gameState != State::PLAYING) return 0;
  std::deque<std::string> recent;
  int played = 0;
  const int cap = static_cast<int>(capSeconds * 60.0);
  while (MainController::gameState == State::PLAYING && played < cap) {
    game.Frame();
    ++played;
    if (trace) {
      if (const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs()) {
        app::WorldView v;
        v.Read(*refs, true);
        recent.push_back(Describe(v, played, game.bot->shieldTarget()));
        if (recent.size() > 90) recent.pop_front();
      }
    }
  }
  if (trace && played < cap) {
    for (const std::string& line : recent) std::printf("  %s\n", line.c_str());
  }
  return played / 60.0;
}

void ChallengePass(double capSeconds) {
  Game game;
  if (!game.Open(1, app::BotMode::kChallenge)) return;
  int attempts = 0, completed = 0, firstTry = 0, attemptsOnLevel = 0;
  State last = MainController::gameState;
  const int cap = static_cast<int>(capSeconds * 60.0);
  int frames = 0;
  for (; frames < cap; ++frames) {
    game.Frame();
    const State now = MainController::gameState;
    if (now != last) {
      if (now == State::PLAYING && last == State::LOADED) {
        ++attempts;
        ++attemptsOnLevel;
      }
      if (now == State::COMPLETED || (now == State::PAUSED && last == State::PLAYING &&
                                      Vantorel::Utils::GetChallengeLevel() >= 51)) {
        ++completed;
        if (attemptsOnLevel == 1) ++firstTry;
        attemptsOnLevel = 0;
      }
      last = now;
    }
    if (Vantorel::Utils::GetChallengeLevel() >= 51) break;
  }
  std::printf(
      "challenge pass (seed 1): %d of 50 levels completed, %d at the first try, "
      "%d attempts, stored level %d, %.1f min of game time\n",
      completed, firstTry, attempts, Vantorel::Utils::GetChallengeLevel(), frames / 3600.0);
}

}  // namespace survey

/// The survey: `argv` holds what follows the word "survey".
int RunSurvey(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "both";
  const int seeds = argc > 2 ? std::atoi(argv[2]) : 20;
  const double capMinutes = argc > 3 ? std::atof(argv[3]) : 10.0;
  const double challengeCapMinutes = argc > 4 ? std::atof(argv[4]) : 60.0;
  const bool trace = std::getenv("BOT_TRACE") != nullptr;

  if (what == "classic" || what == "both") {
    std::vector<double> survived;
    for (int seed = 1; seed <= seeds; ++seed) {
      const double s = survey::ClassicRun(static_cast<uint64_t>(seed), capMinutes * 60.0, trace);
      survived.push_back(s);
      std::printf("classic seed %2d: %7.1f s%s\n", seed, s, s >= capMinutes * 60.0 ? " (cap)" : "");
      std::fflush(stdout);
    }
    std::sort(survived.begin(), survived.end());
    const size_t n = survived.size();
    const double median =
        n == 0 ? 0 : (n % 2 ? survived[n / 2] : (survived[n / 2 - 1] + survived[n / 2]) / 2);
    std::printf("classic median survival: %.1f s over %zu seeds (cap %.0f s per run)\n", median, n,
                capMinutes * 60.0);
  }
  if (what == "challenge" || what == "both") survey::ChallengePass(challengeCapMinutes * 60.0);
  return 0;
}

int main(int argc, char** argv) {
  engine::ReturnLargeBlocksWhenFreed();  // as the game does
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  engine::Log::SetConsoleEnabled(false);
  if (argc > 1 && std::string(argv[1]) == "survey") return RunSurvey(argc - 1, argv + 1);
  if (argc > 3 && std::string(argv[1]) == "worst-frame") {
    const std::optional<app::BotMode> mode = app::ParseBotMode(argv[2]);
    if (!mode) return 2;
    return bench::RunWorstFrameSession(*mode, std::atoi(argv[3]));
  }

  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("nimbora-frame-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);

  engine::EngineOptions eo;
  eo.seed = seed;
  eo.dataPath = dataDir.string();
  eo.headless = true;
  // The game's wall clock moves 1/60 s per frame, as in real-time play, so
  // the run is the same however fast this machine draws; frame costs are
  // measured with the system clock.
  engine::ManualClock wall{1'000'000.0};
  eo.wallClock = &wall;
  engine::Engine engine(eo);

  scenes::GameServicesOptions so;
  so.headless = true;
  so.width = 540;
  so.height = 960;
  so.dataDir = dataDir.string();
  std::string error;
  if (!LoadLocalDevSettings("game_frame_bench", so.deployment)) return 1;
  auto services = scenes::GameServices::Create(engine, so, &error);
  if (!services) {
    std::fprintf(stderr, "game_frame_bench: %s\n", error.c_str());
    return 1;
  }
  scenes::RegisterGameScenes(engine, *services);
  app::AutoplayBot bot(services->input(), scenes::CurrentMainSceneRefs);
  CountedBot countedBot(bot);
  engine.AddSystem(&countedBot);
  engine.scenes.LoadScene(scenes::kMainSceneName);

  engine.RunFrame(engine::kHeadlessFrameSeconds);
  const double firstFrame = gClock.NowSeconds() - gProcessStart;

  // Warm-up: the first run starts and the caches fill.
  Phase warm;
  Play(engine, wall, 600, warm);

  const int tapsAfterWarmUp = bot.taps();
  Phase drawn;
  const int drawnFrames = static_cast<int>(minutes * 60.0 * 60.0);
  const engine::RenderStats statsBefore = services->renderer().stats();
  Play(engine, wall, drawnFrames, drawn, &services->renderer().stats());
  const engine::RenderStats& statsAfter = services->renderer().stats();
  const long long uploadsWhileDrawn = statsAfter.textureUploads - statsBefore.textureUploads;
  const long long paintsWhileDrawn = statsAfter.textRasterizations - statsBefore.textRasterizations;
  const long long fillsWhileDrawn = statsAfter.backgroundFills - statsBefore.backgroundFills;
  const long rss = StatusKilobytes("VmRSS");
  // The process's own memory, and the pages of the program and its libraries
  // (shared with every other process that maps them).
  const double anonMib = static_cast<double>(StatusKilobytes("RssAnon")) / 1024.0;
  const double fileMib = static_cast<double>(StatusKilobytes("RssFile")) / 1024.0;
  const double textureMib =
      static_cast<double>(services->renderer().stats().textureBytes) / (1024.0 * 1024.0);
  const double heldPixelMib =
      static_cast<double>(services->renderer().sprites().HeldPixelBytes()) / (1024.0 * 1024.0);
  const int tapsAfterDrawn = bot.taps();

  // The floor: each frame's SDL calls, played again right after the frame
  // on the same renderer and textures through SDL alone.
  std::vector<double> sameFrames, floor;
  bench::gDrawRecording.calls.reserve(4096);
  bench::gDrawRecording.vertices.reserve(16384);
  for (int i = 0; i < 3600 && !engine.app.quitRequested(); ++i) {
    bench::gDrawRecording.Clear();
    bench::gDrawRecording.recording = true;
    const double start = gClock.NowSeconds();
    engine.RunFrame(engine::kHeadlessFrameSeconds);
    const double cost = gClock.NowSeconds() - start;
    bench::gDrawRecording.recording = false;
    wall.Advance(engine::kHeadlessFrameSeconds);
    const double replayStart = gClock.NowSeconds();
    bench::ReplayDrawCalls(bench::gDrawRecording);
    floor.push_back(gClock.NowSeconds() - replayStart);
    sameFrames.push_back(cost);
  }

  // The simulation alone: frames without drawing, less the bot's own time,
  // for frames that took exactly one fixed step; and a bare copy of the live
  // world stepped by Box2D alone, its moved bodies' poses written back after
  // each step as the live world writes them, taken every 500 frames. The copy is
  // stepped once after each of the block's first 20 frames, as the live
  // world is stepped once a frame among the game's other work: twenty steps
  // back to back on memory just built keep the copy in the caches, which no
  // step in a frame enjoys (about 16 % faster here). The back-to-back figure
  // is printed too.
  engine.RemoveSystem(&services->renderer());
  StepCounter counter;
  engine.AddSystem(&counter);
  Phase simulated;
  std::vector<double> simSteps, bareSteps, bareBackToBack, liveBox2d, bareBox2d;
  auto stepBare = [](bench::BareWorld& bare) {
    const double start = gClock.NowSeconds();
    bare.Step(engine::Time::kFixedDeltaTime, engine::PhysicsWorld::kVelocityIterations,
              engine::PhysicsWorld::kPositionIterations);
    return gClock.NowSeconds() - start;
  };
  const long long botBefore = countedBot.allocations;
  const int simFrames = std::min(drawnFrames, 6000);
  simulated.Reserve(static_cast<size_t>(simFrames));
  simSteps.reserve(static_cast<size_t>(simFrames));
  bareSteps.reserve(static_cast<size_t>(simFrames));
  liveBox2d.reserve(static_cast<size_t>(simFrames));
  bareBox2d.reserve(static_cast<size_t>(simFrames));
  for (int done = 0; done < simFrames && !engine.app.quitRequested(); done += 500) {
    auto copy = std::make_unique<bench::BareWorld>(services->physics().world());
    for (int i = 0; i < 500 && !engine.app.quitRequested(); ++i) {
      const long long stepsBefore = counter.steps;
      const double botSeconds = countedBot.seconds;
      Play(engine, wall, 1, simulated);
      if (counter.steps - stepsBefore == 1) {
        simSteps.push_back(simulated.costs.back() - (countedBot.seconds - botSeconds));
        liveBox2d.push_back(services->physics().world().GetProfile().step);
      }
      if (i < 20) {
        bareSteps.push_back(stepBare(*copy));
        bareBox2d.push_back(copy->world().GetProfile().step);
      }
    }
    copy = std::make_unique<bench::BareWorld>(services->physics().world());
    for (int i = 0; i < 20; ++i) bareBackToBack.push_back(stepBare(*copy));
  }
  const long long botAllocations = countedBot.allocations - botBefore;
  engine.RemoveSystem(&counter);
  engine.AddSystem(&services->renderer());

  const std::filesystem::path game =
      std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "nimbora";
  double exitMs = -1;
  const double startupMs = StartupMilliseconds(game, 7, exitMs);
  // The most memory this process held at any moment (the game and the
  // benchmark's own copies and records).
  const double benchPeakMib = static_cast<double>(StatusKilobytes("VmHWM")) / 1024.0;

  // The worst frame on a big phone with one core: sessions that meet the
  // continue offer and game over, the challenge's results and the shop and
  // pause, three minutes each, every one in a fresh process.
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  std::vector<std::pair<std::string, bench::WorstFrame>> sessions;
  double worstFrameMs = -1;
  for (const char* mode : {"continue", "alternate", "shop"}) {
    sessions.emplace_back(mode, bench::RunWorstFrameChild(self, mode, 3 * 60 * 60));
    if (sessions.back().second.ok) {
      worstFrameMs = std::max(worstFrameMs, sessions.back().second.worstMs);
    }
  }

  // The real program in a window, paced as it paces itself: a minute at home
  // and a minute of bot play (its frames' median and 99th percentile, the
  // present included, come from the second).
  const std::string offline =
      std::string(NIMBORA_ASSET_DIR) + "/../tests/replay/sessions/offline.json";
  bench::Display display;
  bench::PresentedRun home, run;
  if (!display.name().empty()) {
    home = bench::RunPresented(game, display.name(), offline, 60, false);
    run = bench::RunPresented(game, display.name(), offline, 60, true);
  }

  std::printf("\nGame frame benchmark: bot-played Classic, seed %llu, 540 x 960 headless\n\n",
              static_cast<unsigned long long>(seed));
  std::printf("| %-26s | %8s | %9s | %9s | %10s | %9s |\n", "phase", "frames", "median ms",
              "p99 ms", "allocs/frm", "alloc frm");
  std::printf("|%s|\n", std::string(91, '-').c_str());
  PrintPhase("simulation + drawing", drawn);
  PrintPhase("simulation only", simulated);
  std::printf("\nFrames that allocated, by cause:\n");
  PrintAllocating("drawn", drawn);
  PrintAllocating("sim-only", simulated);
  std::printf("  (of the sim-only allocations, %lld were made by the bot itself)\n",
              botAllocations);
  PrintSlowest(drawn);
  PrintByWork(drawn);
  std::printf("\nThe slowest frames at 1080 x 1920 on one core, by session of the bot:\n");
  for (const auto& [mode, session] : sessions) {
    if (!session.ok) {
      std::printf("  %s: the session failed\n", mode.c_str());
      continue;
    }
    std::printf("  %s: worst %.2f ms, median %.3f ms, p99 %.3f ms\n%s", mode.c_str(),
                session.worstMs, session.medianMs, session.p99Ms, session.listing.c_str());
  }

  std::vector<double> drawnCosts = drawn.costs;
  std::vector<double> allocs(drawn.allocations.begin(), drawn.allocations.end());
  const double frameMedian = app::Percentile(drawnCosts, 50) * 1000.0;
  const double frameP99 = app::Percentile(drawnCosts, 99) * 1000.0;
  const double frameMax =
      drawn.costs.empty() ? 0 : *std::max_element(drawn.costs.begin(), drawn.costs.end()) * 1000.0;
  const double sameMedian = Median(sameFrames) * 1000.0;
  const double floorMedian = Median(floor) * 1000.0;
  const double simUs = Median(simSteps) * 1e6;
  const double bareUs = Median(bareSteps) * 1e6;
  const double bareBackToBackUs = Median(bareBackToBack) * 1e6;
  const double mallocs = Median(allocs);
  const double rssMib = static_cast<double>(rss) / 1024.0;
  const std::string load = LoadAverage();
  std::printf("\nframe_median_ms          %8.3f\n", frameMedian);
  std::printf("frame_p99_ms             %8.3f\n", frameP99);
  std::printf("frame_max_ms             %8.3f\n", frameMax);
  std::printf(
      "worst_frame_ms_1080_one_core %4.3f  (the worst after the first, over the sessions above)\n",
      worstFrameMs);
  std::printf(
      "stock_sdl_replay_median_ms %6.3f  (stock SDL replaying the game's own draw list, a "
      "reference: the same frames drawn by the game take %.3f ms, %.2fx)\n",
      floorMedian, sameMedian, floorMedian > 0 ? sameMedian / floorMedian : 0.0);
  std::printf("sim_step_us              %8.1f\n", simUs);
  std::printf("bare_step_us             %8.1f  (%.2fx; stepped once between frames)\n", bareUs,
              bareUs > 0 ? simUs / bareUs : 0.0);
  std::printf("bare_back_to_back_us     %8.1f  (%.2fx; twenty steps in a row on a fresh copy)\n",
              bareBackToBackUs, bareBackToBackUs > 0 ? simUs / bareBackToBackUs : 0.0);
  // Box2D times each step itself, to whole microseconds: means of those say
  // how much of the gap is Box2D doing more in the live world (its moved
  // bodies' broad-phase updates) and how much is the game's own work.
  std::printf(
      "  of which Box2D's step, by its own timer (means): %.2f us in the live world, %.2f us in "
      "the bare copy\n",
      Mean(liveBox2d) * 1000.0, Mean(bareBox2d) * 1000.0);
  std::printf("mallocs_per_frame_median %8.1f\n", mallocs);
  std::printf(
      "rss_mib_after_10min      %8.1f  (after %.1f min of play: %.1f MiB the process's own, "
      "%.1f MiB in textures and %.1f MiB in picture pixels held for upload among them; %.1f MiB "
      "pages of the program and its libraries)\n",
      rssMib, minutes + 10.0 / 60.0, anonMib, textureMib, heldPixelMib, fileMib);
  std::printf(
      "startup_ms               %8.1f  (exec of %s to its first frame shown; %.1f ms to "
      "its exit after that frame)\n",
      startupMs, game.c_str(), exitMs);
  if (run.ok && home.ok) {
    std::printf(
        "presented_frame_median_ms %7.3f  (a window on display %s, 540 x 960, one minute of bot "
        "play, present included)\n",
        run.frameMedianMs, display.name().c_str());
    std::printf("presented_frame_p99_ms   %8.3f\n", run.frameP99Ms);
    std::printf("cpu_percent_home         %8.1f  (of one core, a minute at home, start included)\n",
                home.cpuPercent);
    std::printf("cpu_percent_run          %8.1f  (of one core, a minute of bot play)\n",
                run.cpuPercent);
    std::printf(
        "rss_peak_mib             %8.1f  (the most the program held in that minute of play; "
        "this benchmark's own process peaked at %.1f MiB)\n",
        run.peakRssMib, benchPeakMib);
  } else {
    std::printf("presented frames         n/a  (no display, and Xvfb could not be started)\n");
  }
  std::printf("load average             %s\n", load.c_str());
  std::printf(
      "While drawing: %lld pictures uploaded (first shown or made again), %lld labels painted, "
      "%lld backgrounds filled\n",
      uploadsWhileDrawn, paintsWhileDrawn, fillsWhileDrawn);
  std::printf("Process start to first drawn frame in this benchmark: %.1f ms\n",
              firstFrame * 1000.0);
  std::printf(
      "Bot taps on buttons (a run started or restarted): %d in the warm-up, %d while "
      "drawing, %d in the simulation-only phase\n\n",
      tapsAfterWarmUp, tapsAfterDrawn - tapsAfterWarmUp, bot.taps() - tapsAfterDrawn);

  const std::filesystem::path outDir =
      std::filesystem::path(NIMBORA_ASSET_DIR).parent_path() / "out";
  std::filesystem::create_directories(outDir);
  if (std::FILE* f = std::fopen((outDir / "perf.json").c_str(), "w")) {
    std::fprintf(
        f,
        "{\n  \"frame_median_ms\": %.4f,\n  \"frame_p99_ms\": %.4f,\n"
        "  \"frame_max_ms\": %.4f,\n  \"worst_frame_ms_1080_one_core\": %.4f,\n"
        "  \"stock_sdl_replay_median_ms\": %.4f,\n  \"game_replay_frames_median_ms\": %.4f,\n"
        "  \"sim_step_us\": %.2f,\n  \"bare_step_us\": %.2f,\n"
        "  \"bare_back_to_back_us\": %.2f,\n"
        "  \"mallocs_per_frame_median\": %.1f,\n  \"rss_mib_after_10min\": %.2f,\n"
        "  \"rss_anon_mib\": %.2f,\n  \"rss_file_mib\": %.2f,\n"
        "  \"texture_mib_after_10min\": %.2f,\n"
        "  \"startup_ms\": %.2f,\n  \"rss_peak_mib\": %.2f,\n"
        "  \"presented_frame_median_ms\": %.4f,\n  \"presented_frame_p99_ms\": %.4f,\n"
        "  \"cpu_percent_home\": %.2f,\n  \"cpu_percent_run\": %.2f,\n"
        "  \"minutes\": %.2f,\n  \"seed\": %llu,\n"
        "  \"load_average\": \"%s\"\n}\n",
        frameMedian, frameP99, frameMax, worstFrameMs, floorMedian, sameMedian, simUs, bareUs,
        bareBackToBackUs, mallocs, rssMib, anonMib, fileMib, textureMib, startupMs,
        run.ok ? run.peakRssMib : -1.0, run.ok ? run.frameMedianMs : -1.0,
        run.ok ? run.frameP99Ms : -1.0, home.ok ? home.cpuPercent : -1.0,
        run.ok ? run.cpuPercent : -1.0, minutes, static_cast<unsigned long long>(seed),
        load.c_str());
    std::fclose(f);
    std::printf("Figures written to %s\n", (outDir / "perf.json").c_str());
  }

  engine.RemoveSystem(&countedBot);
  services.reset();
  std::filesystem::remove_all(dataDir);
  return 0;
}
