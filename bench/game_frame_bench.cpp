// What one frame of the game costs while the autoplay bot plays Classic runs
// in the real Main scene, headless at 540 x 960: the median and 99th
// percentile of a frame with drawing and without (the Renderer taken out of
// the frame), heap allocations per frame in steady play and which frames
// allocate, resident memory after ten minutes of play, and the time from
// process start to the first drawn frame. Prints a table; asserts nothing.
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
#include <string>
#include <vector>

#include "app/bot/autoplay_bot.h"
#include "app/bot/bot_mode.h"
#include "app/bot/shield_policy.h"
#include "app/bot/world_view.h"
#include "app/report/frame_cost_stats.h"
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

#include "alloc_counter.h"
#include "bot_game.h"

using bench_support::LoadLocalDevSettings;

namespace {

/// Taken while the program's statics are set up: as close to the process
/// start as this code can see.
engine::SystemFrameClock gClock;
const double gProcessStart = gClock.NowSeconds();

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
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
    bot_.PollEvents(engine);
    allocations += gAllocations.load() - before;
  }
  void OnSceneUnloading(engine::Engine& engine, engine::Scene& scene) override {
    bot_.OnSceneUnloading(engine, scene);
  }
  long long allocations = 0;

 private:
  app::AutoplayBot& bot_;
};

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

struct Phase {
  std::vector<double> costs;
  std::vector<long long> allocations;
  std::map<std::string, std::pair<int, long long>> allocatingFrames;  // reason -> frames, allocs
};

/// Runs `frames` bot-played frames, each timed around RunFrame.
void Play(engine::Engine& engine, engine::ManualClock& wall, int frames, Phase& phase) {
  phase.costs.reserve(phase.costs.size() + static_cast<size_t>(frames));
  phase.allocations.reserve(phase.allocations.size() + static_cast<size_t>(frames));
  for (int i = 0; i < frames && !engine.app.quitRequested(); ++i) {
    MainController* mc = MainController::instance;
    const int spawnBefore = mc ? mc->spawnLevel : 0;
    const auto stateBefore = MainController::gameState;
    const long long allocBefore = gAllocations.load();
    const double start = gClock.NowSeconds();
    engine.RunFrame(engine::kHeadlessFrameSeconds);
    const double cost = gClock.NowSeconds() - start;
    wall.Advance(engine::kHeadlessFrameSeconds);
    const long long allocs = gAllocations.load() - allocBefore;
    phase.costs.push_back(cost);
    phase.allocations.push_back(allocs);
    if (allocs > 0) {
      mc = MainController::instance;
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
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  engine::Log::SetConsoleEnabled(false);
  if (argc > 1 && std::string(argv[1]) == "survey") return RunSurvey(argc - 1, argv + 1);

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
  Play(engine, wall, drawnFrames, drawn);
  const long rss = ResidentKilobytes();
  const int tapsAfterDrawn = bot.taps();

  engine.RemoveSystem(&services->renderer());
  Phase simulated;
  const long long botBefore = countedBot.allocations;
  Play(engine, wall, std::min(drawnFrames, 6000), simulated);
  const long long botAllocations = countedBot.allocations - botBefore;
  engine.AddSystem(&services->renderer());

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
  std::printf("\nResident memory after %.1f min of play: %.1f MB\n", minutes + 10.0 / 60.0,
              static_cast<double>(rss) / 1024.0);
  std::printf("Process start to first drawn frame: %.1f ms\n", firstFrame * 1000.0);
  std::printf(
      "Bot taps on buttons (a run started or restarted): %d in the warm-up, %d while "
      "drawing, %d in the simulation-only phase\n\n",
      tapsAfterWarmUp, tapsAfterDrawn - tapsAfterWarmUp, bot.taps() - tapsAfterDrawn);

  engine.RemoveSystem(&countedBot);
  services.reset();
  std::filesystem::remove_all(dataDir);
  return 0;
}
