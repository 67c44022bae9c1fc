// How hard the game is for a player with a person's limits: the autoplay bot
// with its human skill plays, headless and without drawing, in the real Main
// scene. scripts/difficulty runs many of these jobs side by side, one process
// each, and then the report that gathers their figures. Prints figures and
// writes them out; asserts nothing.
//
//   difficulty_bench group G ENCOUNTERS OUT.json
//       Classic with group G placed on every level, until ENCOUNTERS levels
//       have been met: how many were passed, and what hit the rocket.
//   difficulty_bench classic SEED CAP_SECONDS OUT.json
//       How long the first Classic run of SEED lasts.
//   difficulty_bench challenge LEVEL MAX_ATTEMPTS OUT.json
//       Plays challenge level LEVEL again after every failure, as a player
//       would, until it is completed: the attempts it took.
//   difficulty_bench report OUT.json JOB.json...
//       Prints the table and writes the summary.
//   difficulty_bench shots G DIR
//       Pictures of group G on its way down at 540 x 960 and 1080 x 1920,
//       taken when most of its pieces are in sight.
//   difficulty_bench sheet OUT.png SHOT.png...
//       The pictures tiled into one, each under its group's number.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/bot/world_view.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/transform.h"
#include "game/vantorel_utils.h"
#include "track/obstacle.h"

#include "bot_game.h"
#include "contact_sheet.h"

namespace {

using State = MainController::GameState;
using nlohmann::json;

constexpr int kFramesPerSecond = 60;
/// How long after the shield touched a piece a hit still counts as the
/// shield's doing.
constexpr int kShieldBlameFrames = 45;

app::BotOptions HumanBot(app::BotMode mode) {
  app::BotOptions options;
  options.mode = mode;
  options.skill = app::BotSkill::kHuman;
  return options;
}

bool WriteJson(const std::string& path, const json& doc) {
  std::ofstream out(path);
  out << doc.dump(2) << "\n";
  if (out) return true;
  std::fprintf(stderr, "difficulty: cannot write %s\n", path.c_str());
  return false;
}

engine::Transform* FindPiece(const scenes::MainSceneRefs& refs, uint64_t key) {
  for (engine::Transform* t : refs.spawnRegion->children()) {
    const engine::ObjectId id = t->gameObject().id();
    if (((uint64_t{id.index} << 32) | id.generation) == key) return t;
  }
  return nullptr;
}

/// Watches the pieces around the shield and, at a hit, names what struck.
class HitWitness {
 public:
  void Watch(const scenes::MainSceneRefs& refs, int frame) {
    view_.Read(refs, true);
    for (const app::SeenObstacle& o : view_.obstacles) {
      if (Distance(o.position, view_.shield) < o.radius + view_.shieldRadius + 0.1f) {
        touched_[o.key] = frame;
      }
    }
  }

  /// The piece nearest the rocket: its name, how it moved, and whether the
  /// shield had just touched it.
  std::string Cause(const scenes::MainSceneRefs& refs, int frame) {
    view_.Read(refs, false);
    const app::SeenObstacle* nearest = nullptr;
    float gap = 1e9f;
    for (const app::SeenObstacle& o : view_.obstacles) {
      const float g = Distance(o.position, view_.rocket) - o.radius - view_.rocketRadius;
      if (g < gap) {
        gap = g;
        nearest = &o;
      }
    }
    if (!nearest) return "nothing seen near the rocket";
    engine::Transform* piece = FindPiece(refs, nearest->key);
    std::string name = piece ? piece->gameObject().name() : "a piece";
    std::string how = "falling";
    if (piece) {
      const auto* body = piece->gameObject().GetComponent<engine::Rigidbody2D>();
      const auto* behaviour = piece->gameObject().GetComponent<Obstacle>();
      if (body && body->isKinematic()) how = "riding";
      if (behaviour && behaviour->noGravity) how = "floating";
    }
    auto touch = touched_.find(nearest->key);
    if (touch != touched_.end() && frame - touch->second <= kShieldBlameFrames) {
      how += ", just touched by the shield";
    }
    return name + " " + how;
  }

 private:
  app::WorldView view_;
  std::unordered_map<uint64_t, int> touched_;
};

int RunGroup(int group, int encounters, const std::string& outPath) {
  bench_support::BotGame game;
  if (!game.Open("difficulty", 1000 + static_cast<uint64_t>(group),
                 HumanBot(app::BotMode::kClassic))) {
    return 1;
  }
  game.Frame();  // the scene is built
  MainController* mc = MainController::instance;
  if (!mc || group < 1 || static_cast<size_t>(group) > mc->obstaclePrefabs.size()) {
    std::fprintf(stderr, "difficulty: no group %d in the catalogue\n", group);
    return 1;
  }
  // Classic draws from the whole catalogue: leave it only this group.
  mc->obstaclePrefabs = {mc->obstaclePrefabs[static_cast<size_t>(group - 1)]};

  int passed = 0, failed = 0, frame = 0;
  std::map<std::string, int> causes;
  HitWitness witness;
  State last = MainController::gameState;
  int lastPassed = mc->passedLevel;
  const int cap = encounters * 60 * kFramesPerSecond;
  while (passed + failed < encounters && frame < cap) {
    game.Frame();
    ++frame;
    const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs();
    const State now = MainController::gameState;
    if (refs && now == State::PLAYING) witness.Watch(*refs, frame);
    if (mc->passedLevel > lastPassed && now == State::PLAYING)
      passed += mc->passedLevel - lastPassed;
    lastPassed = mc->passedLevel;
    if (last == State::PLAYING && now != State::PLAYING && now != State::COMPLETED) {
      ++failed;
      if (refs) ++causes[witness.Cause(*refs, frame)];
    }
    last = now;
  }
  json doc{{"job", "group"}, {"group", group}, {"encounters", passed + failed}, {"passed", passed}};
  json list = json::array();
  for (const auto& [text, count] : causes) list.push_back({{"cause", text}, {"count", count}});
  doc["causes"] = list;
  return WriteJson(outPath, doc) ? 0 : 1;
}

int RunClassic(uint64_t seed, double capSeconds, const std::string& outPath) {
  bench_support::BotGame game;
  if (!game.Open("difficulty", seed, HumanBot(app::BotMode::kClassic))) return 1;
  for (int i = 0; i < 30 * kFramesPerSecond && MainController::gameState != State::PLAYING; ++i) {
    game.Frame();
  }
  int played = 0;
  const int cap = static_cast<int>(capSeconds * kFramesPerSecond);
  while (MainController::gameState == State::PLAYING && played < cap) {
    game.Frame();
    ++played;
  }
  const double seconds = static_cast<double>(played) / kFramesPerSecond;
  json doc{{"job", "classic"}, {"seed", seed}, {"seconds", seconds}, {"capped", played >= cap}};
  return WriteJson(outPath, doc) ? 0 : 1;
}

int RunChallenge(int level, int maxAttempts, const std::string& outPath) {
  bench_support::BotGame game;
  if (!game.Open("difficulty", 2000 + static_cast<uint64_t>(level),
                 HumanBot(app::BotMode::kChallenge))) {
    return 1;
  }
  game.Frame();  // the scene and its settings are there
  Vantorel::Utils::SetChallengeLevel(level);
  int attempts = 0;
  bool completed = false;
  State last = MainController::gameState;
  // Long enough for every attempt of a six-group level and the screens between.
  const int cap = maxAttempts * 90 * kFramesPerSecond;
  for (int frame = 0; frame < cap && !completed; ++frame) {
    game.Frame();
    const State now = MainController::gameState;
    if (now != last && now == State::PLAYING && last == State::LOADED) {
      if (attempts == maxAttempts) break;
      ++attempts;
    }
    completed = Vantorel::Utils::GetChallengeLevel() > level;
    last = now;
  }
  json doc{
      {"job", "challenge"}, {"level", level}, {"attempts", attempts}, {"completed", completed}};
  return WriteJson(outPath, doc) ? 0 : 1;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<size_t>(at);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

int Report(const std::string& outPath, int argc, char** argv) {
  std::map<int, json> groups;
  std::vector<double> classic;
  int classicCapped = 0;
  std::map<int, json> levels;
  for (int i = 0; i < argc; ++i) {
    std::ifstream in(argv[i]);
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("job")) {
      std::fprintf(stderr, "difficulty: %s holds no job's figures; left out\n", argv[i]);
      continue;
    }
    const std::string job = doc["job"];
    if (job == "group") groups[doc["group"].get<int>()] = doc;
    if (job == "classic") {
      classic.push_back(doc["seconds"].get<double>());
      classicCapped += doc["capped"].get<bool>();
    }
    if (job == "challenge") levels[doc["level"].get<int>()] = doc;
  }

  json summary;
  summary["groups"] = json::array();
  std::printf("\n| group | encounters | passed | pass rate | typical cause of a hit\n");
  std::printf("|------:|-----------:|-------:|----------:|------------------------\n");
  for (const auto& [number, g] : groups) {
    const int encounters = g["encounters"], passed = g["passed"];
    std::string typical = "-";
    int most = 0;
    for (const json& c : g["causes"]) {
      if (c["count"].get<int>() > most) {
        most = c["count"];
        typical = c["cause"].get<std::string>() + " (" + std::to_string(most) + ")";
      }
    }
    std::printf("| %5d | %10d | %6d | %8.1f%% | %s\n", number, encounters, passed,
                encounters ? 100.0 * passed / encounters : 0.0, typical.c_str());
    summary["groups"].push_back(
        {{"group", number}, {"encounters", encounters}, {"passed", passed}});
  }

  const double median = Quantile(classic, 0.5);
  std::printf(
      "\nClassic survival over %zu seeds: median %.1f s, quartiles %.1f s and %.1f s, "
      "shortest %.1f s, longest %.1f s (%d reached the cap)\n",
      classic.size(), median, Quantile(classic, 0.25), Quantile(classic, 0.75),
      Quantile(classic, 0), Quantile(classic, 1), classicCapped);
  summary["classic_median_seconds"] = median;
  summary["classic_quartile_seconds"] = {Quantile(classic, 0.25), Quantile(classic, 0.75)};

  // Levels count as completed in order, as a player meets them.
  int completed = 0, maxAttempts = 0, totalAttempts = 0;
  std::string perLevel;
  bool stuck = false;
  for (const auto& [level, l] : levels) {
    const int attempts = l["attempts"];
    totalAttempts += attempts;
    maxAttempts = std::max(maxAttempts, attempts);
    if (!stuck && l["completed"].get<bool>() && level == completed + 1) ++completed;
    stuck = stuck || !l["completed"].get<bool>();
    perLevel += " " + std::to_string(attempts) + (l["completed"].get<bool>() ? "" : "!");
  }
  std::printf(
      "Challenge: %d of %zu levels completed in order, %d attempts in all, at most %d on one "
      "level\n  attempts per level:%s   (! = not completed)\n\n",
      completed, levels.size(), totalAttempts, maxAttempts, perLevel.c_str());
  summary["challenge_levels_completed"] = completed;
  summary["challenge_max_attempts"] = maxAttempts;
  summary["challenge_attempts"] = json::array();
  for (const auto& [level, l] : levels) summary["challenge_attempts"].push_back(l["attempts"]);
  return WriteJson(outPath, summary) ? 0 : 1;
}

/// How many pieces of the group are on the screen, whole and below the HUD.
int PiecesInSight(const scenes::MainSceneRefs& refs, app::WorldView& view) {
  // The camera shows 10.8 x 19.2 world units round the origin; the top three
  // units hold the score and buttons.
  constexpr float kHalfWidth = 5.4f, kTop = 6.6f, kBottom = -9.6f;
  view.Read(refs, true);
  int seen = 0;
  for (const app::SeenObstacle& o : view.obstacles) {
    seen += std::abs(o.position.x) + o.radius * 0.5f < kHalfWidth &&
            o.position.y + o.radius < kTop && o.position.y - o.radius > kBottom;
  }
  return seen;
}

/// Opens a game at `w` x `h` with only `group` on every level, playing.
bool OpenWithGroup(bench_support::BotGame& game, int group, int w, int h) {
  if (!game.Open("difficulty-shots", 3000 + static_cast<uint64_t>(group),
                 HumanBot(app::BotMode::kClassic), w, h)) {
    return false;
  }
  game.Frame();
  MainController* mc = MainController::instance;
  if (!mc || group < 1 || static_cast<size_t>(group) > mc->obstaclePrefabs.size()) {
    std::fprintf(stderr, "difficulty: no group %d in the catalogue\n", group);
    return false;
  }
  mc->obstaclePrefabs = {mc->obstaclePrefabs[static_cast<size_t>(group - 1)]};
  for (int i = 0; i < 30 * kFramesPerSecond && MainController::gameState != State::PLAYING; ++i) {
    game.Frame();
  }
  return MainController::gameState == State::PLAYING;
}

/// The last stretch of frames with the most pieces in sight.
struct BestMoment {
  int seen = -1, from = 0, to = 0;
  void See(int now, int frame) {
    if (now < seen) return;
    if (now > seen || to != frame - 1) from = frame;
    seen = now;
    to = frame;
  }
  int Middle() const { return (from + to) / 2; }
};

/// One picture of `group` at each size, taken when most of its pieces are in
/// sight at once: a first run finds that moment, a second run of the same
/// seed (so the same play) stops there. Groups are pictured on different
/// levels (the first to the fourth), so on different tiles: the first run
/// ends as that level is passed, and its last best moment is on it (or on
/// the last level reached, should the run end sooner).
int Shots(int group, const std::string& dir) {
  std::filesystem::create_directories(dir);
  const int level = 1 + (group - 1) % 4;
  const int cap = level * 20 * kFramesPerSecond;
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    BestMoment best;
    {
      bench_support::BotGame game;
      if (!OpenWithGroup(game, group, w, h)) return 1;
      app::WorldView view;
      for (int frame = 0; frame < cap && MainController::gameState == State::PLAYING &&
                          MainController::instance->passedLevel < level;
           ++frame) {
        game.Frame();
        if (const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs()) {
          best.See(PiecesInSight(*refs, view), frame);
        }
      }
    }
    bench_support::BotGame game;
    if (!OpenWithGroup(game, group, w, h)) return 1;
    for (int frame = 0; frame <= best.Middle(); ++frame) game.Frame();
    char name[256];
    std::snprintf(name, sizeof name, "%s/group-%02d-%dx%d.png", dir.c_str(), group, w, h);
    if (!game.services->renderer().SaveScreenshot(name)) return 1;
  }
  return 0;
}

/// "group-07-540x960.png" is captioned "Group 7".
std::string Caption(const std::string& path) {
  const std::string file = std::filesystem::path(path).filename().string();
  int number = 0;
  if (std::sscanf(file.c_str(), "group-%d", &number) == 1) return "Group " + std::to_string(number);
  return file;
}

int Sheet(const std::string& outPath, int argc, char** argv) {
  std::vector<bench_support::SheetPicture> pictures;
  for (int i = 0; i < argc; ++i) pictures.push_back({argv[i], Caption(argv[i])});
  return bench_support::WriteContactSheet(outPath, pictures, 4, 360) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Log::SetConsoleEnabled(false);
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "group" && argc == 5)
    return RunGroup(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  if (what == "classic" && argc == 5) {
    return RunClassic(std::strtoull(argv[2], nullptr, 10), std::atof(argv[3]), argv[4]);
  }
  if (what == "challenge" && argc == 5) {
    return RunChallenge(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  }
  if (what == "report" && argc >= 3) return Report(argv[2], argc - 3, argv + 3);
  if (what == "shots" && argc == 4) return Shots(std::atoi(argv[2]), argv[3]);
  if (what == "sheet" && argc >= 4) return Sheet(argv[2], argc - 3, argv + 3);
  std::fprintf(stderr,
               "usage: difficulty_bench group G ENCOUNTERS OUT.json | classic SEED CAP_SECONDS "
               "OUT.json | challenge LEVEL MAX_ATTEMPTS OUT.json | report OUT.json JOB.json... | "
               "shots G DIR | sheet OUT.png SHOT.png...\n");
  return 2;
}
