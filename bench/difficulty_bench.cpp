// How hard the game is for players with people's limits: the autoplay bot
// with a person's skill (weak, typical, expert, or the prescient one) plays,
// headless and without drawing, in the real Main scene. scripts/difficulty
// runs many of these jobs side by side, one process each, and then the
// report that gathers their figures. Prints figures and writes them out;
// asserts nothing.
//
//   difficulty_bench classic SKILL SEED CAP_SECONDS OUT.json
//       The first Classic run of SEED: how long it lasts, the group of each
//       level it met and whether it was passed, what hit the rocket. A run
//       whose time scale stays 0 (frozen by a tap on pause) is marked frozen
//       and stopped; the report refuses it.
//   difficulty_bench group SKILL G ENCOUNTERS OUT.json
//       Classic with group G placed on every level, until ENCOUNTERS levels
//       have been met: how many were passed, and what hit the rocket.
//   difficulty_bench challenge SKILL LEVEL MAX_ATTEMPTS OUT.json
//       Plays challenge level LEVEL again after every failure, as a player
//       would, until it is completed: the attempts it took.
//   difficulty_bench report OUT.json JOB.json...
//       Prints the tables, per skill, and writes the summary.
//   difficulty_bench shots G DIR
//       Pictures of group G on its way down at 540 x 960 and 1080 x 1920,
//       taken when most of its pieces are in sight (the typical player).
//   difficulty_bench sheet OUT.png SHOT.png...
//       The pictures tiled into one, each under its group's number.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/bot/bot_skill.h"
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

/// A frozen run: this long in PLAYING with the time scale at 0.
constexpr int kFrozenFrames = 2 * kFramesPerSecond;
/// The top edge of the screen, world units.
constexpr float kScreenTop = 9.6f;
/// Dead within this many seconds counts as dying at once.
constexpr double kEarlyDeathSeconds = 10.0;

app::BotOptions HumanBot(app::BotMode mode, app::BotSkill skill) {
  app::BotOptions options;
  options.mode = mode;
  options.skill = skill;
  return options;
}

const char* SkillName(app::BotSkill skill) {
  switch (skill) {
    case app::BotSkill::kPerfect:
      return "perfect";
    case app::BotSkill::kPrescient:
      return "prescient";
    case app::BotSkill::kWeak:
      return "weak";
    case app::BotSkill::kTypical:
      return "typical";
    case app::BotSkill::kExpert:
      return "expert";
  }
  return "?";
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
      // Where each piece began to fall (gravity acts on it from then on).
      if (o.acceleration.y < 0) released_.try_emplace(o.key, o.position.y);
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
    auto released = released_.find(nearest->key);
    if (released != released_.end() && released->second > kScreenTop) {
      how += ", set loose above the screen";
    }
    return name + " " + how;
  }

 private:
  app::WorldView view_;
  std::unordered_map<uint64_t, int> touched_;
  std::unordered_map<uint64_t, float> released_;
};

int RunGroup(app::BotSkill skill, int group, int encounters, const std::string& outPath) {
  bench_support::BotGame game;
  if (!game.Open("difficulty", 1000 + static_cast<uint64_t>(group),
                 HumanBot(app::BotMode::kClassic, skill))) {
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

  int passed = 0, failed = 0, frame = 0, frozenFor = 0;
  std::map<std::string, int> causes;
  HitWitness witness;
  State last = MainController::gameState;
  int lastPassed = mc->passedLevel;
  const int cap = encounters * 60 * kFramesPerSecond;
  while (passed + failed < encounters && frame < cap && frozenFor < kFrozenFrames) {
    game.Frame();
    ++frame;
    const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs();
    const State now = MainController::gameState;
    const bool frozen = now == State::PLAYING && game.engine->time.timeScale == 0.0f;
    frozenFor = frozen ? frozenFor + 1 : 0;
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
  json doc{{"job", "group"},   {"skill", SkillName(skill)},
           {"group", group},   {"encounters", passed + failed},
           {"passed", passed}, {"frozen", frozenFor >= kFrozenFrames}};
  json list = json::array();
  for (const auto& [text, count] : causes) list.push_back({{"cause", text}, {"count", count}});
  doc["causes"] = list;
  return WriteJson(outPath, doc) ? 0 : 1;
}

int RunClassic(app::BotSkill skill, uint64_t seed, double capSeconds, const std::string& outPath) {
  bench_support::BotGame game;
  if (!game.Open("difficulty", seed, HumanBot(app::BotMode::kClassic, skill))) return 1;
  for (int i = 0; i < 30 * kFramesPerSecond && MainController::gameState != State::PLAYING; ++i) {
    game.Frame();
  }
  MainController* mc = MainController::instance;
  if (!mc) return 1;
  // The levels met, in order: the group placed on each and whether it was
  // passed. A level counts as passed when the game says so; the level being
  // played when the rocket is hit is the one failed.
  struct Level {
    int group = 0;
    bool passed = false;
  };
  // The first level's group is placed as the run starts; each later one is
  // known as its level is entered.
  std::vector<Level> levels{{mc->lastObstacleIndex + 1, false}};
  int lastLevel = 1, lastPassed = mc->passedLevel;
  int played = 0, frozenFor = 0;
  HitWitness witness;
  std::string cause;
  const int cap = static_cast<int>(capSeconds * kFramesPerSecond);
  while (played < cap && frozenFor < kFrozenFrames) {
    if (mc->currentLevel > lastLevel) {
      lastLevel = mc->currentLevel;
      levels.push_back({mc->savedObstacleIndex + 1, false});
    }
    game.Frame();
    const State now = MainController::gameState;
    const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs();
    if (now != State::PLAYING) {
      if (refs) cause = witness.Cause(*refs, played);
      break;
    }
    if (game.engine->time.timeScale == 0.0f) {
      ++frozenFor;  // frozen time is no survival
      continue;
    }
    frozenFor = 0;
    ++played;
    if (refs) witness.Watch(*refs, played);
    for (; lastPassed < mc->passedLevel; ++lastPassed) {
      for (Level& l : levels) {
        if (!l.passed) {
          l.passed = true;
          break;
        }
      }
    }
  }
  const double seconds = static_cast<double>(played) / kFramesPerSecond;
  json met = json::array();
  // Levels still open at the end: the newest is the one that was failed (a
  // capped run failed none); the rest were not yet over.
  const bool died = cause.size() > 0 && played < cap;
  for (size_t i = 0; i < levels.size(); ++i) {
    const bool last = i + 1 == levels.size();
    if (levels[i].passed || (last && died)) {
      met.push_back({{"group", levels[i].group}, {"passed", levels[i].passed}});
    }
  }
  json doc{{"job", "classic"},
           {"skill", SkillName(skill)},
           {"seed", seed},
           {"seconds", seconds},
           {"capped", played >= cap},
           {"frozen", frozenFor >= kFrozenFrames},
           {"levels", met},
           {"cause", cause}};
  return WriteJson(outPath, doc) ? 0 : 1;
}

int RunChallenge(app::BotSkill skill, int level, int maxAttempts, const std::string& outPath) {
  bench_support::BotGame game;
  if (!game.Open("difficulty", 2000 + static_cast<uint64_t>(level),
                 HumanBot(app::BotMode::kChallenge, skill))) {
    return 1;
  }
  game.Frame();  // the scene and its settings are there
  Vantorel::Utils::SetChallengeLevel(level);
  int attempts = 0, frozenFor = 0;
  bool completed = false;
  State last = MainController::gameState;
  // Long enough for every attempt of a six-group level and the screens between.
  const int cap = maxAttempts * 90 * kFramesPerSecond;
  for (int frame = 0; frame < cap && !completed && frozenFor < kFrozenFrames; ++frame) {
    game.Frame();
    const State now = MainController::gameState;
    const bool frozen = now == State::PLAYING && game.engine->time.timeScale == 0.0f;
    frozenFor = frozen ? frozenFor + 1 : 0;
    if (now != last && now == State::PLAYING && last == State::LOADED) {
      if (attempts == maxAttempts) break;
      ++attempts;
    }
    completed = Vantorel::Utils::GetChallengeLevel() > level;
    last = now;
  }
  json doc{{"job", "challenge"},     {"skill", SkillName(skill)},
           {"level", level},         {"attempts", attempts},
           {"completed", completed}, {"frozen", frozenFor >= kFrozenFrames}};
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

/// A 95 % interval of the median that assumes nothing of the distribution:
/// the order statistics n/2 -+ 1.96 sqrt(n)/2 (the binomial's normal
/// approximation).
std::pair<double, double> MedianInterval(std::vector<double> v) {
  if (v.empty()) return {0, 0};
  std::sort(v.begin(), v.end());
  const double n = static_cast<double>(v.size());
  const double half = 1.96 * std::sqrt(n) / 2.0;
  const auto at = [&](double rank) {
    const auto i = static_cast<size_t>(std::clamp(std::round(rank), 1.0, n)) - 1;
    return v[i];
  };
  return {at(n / 2.0 - half), at(n / 2.0 + 1.0 + half)};
}

/// What the jobs of one skill found.
struct SkillFigures {
  std::map<int, std::pair<int, int>> groups;  // group: encounters, passed
  std::map<int, std::map<std::string, int>> causes;
  std::vector<double> classic;
  int capped = 0, refused = 0;
  /// Deaths, and those by a piece set loose while above the screen.
  int deaths = 0, unseenDeaths = 0;
  std::map<int, json> levels;
};

json SummariseSkill(const std::string& skill, const SkillFigures& f) {
  json out;
  std::printf("\n== %s ==\n", skill.c_str());
  std::printf("| group | encounters | passed | pass rate | typical cause of a hit\n");
  std::printf("|------:|-----------:|-------:|----------:|------------------------\n");
  out["groups"] = json::array();
  double lowest = 100, highest = 0;
  for (const auto& [number, g] : f.groups) {
    const auto [encounters, passed] = g;
    std::string typical = "-";
    int most = 0;
    if (auto c = f.causes.find(number); c != f.causes.end()) {
      for (const auto& [text, count] : c->second) {
        if (count > most) {
          most = count;
          typical = text + " (" + std::to_string(count) + ")";
        }
      }
    }
    const double rate = encounters ? 100.0 * passed / encounters : 0.0;
    lowest = std::min(lowest, rate);
    highest = std::max(highest, rate);
    std::printf("| %5d | %10d | %6d | %8.1f%% | %s\n", number, encounters, passed, rate,
                typical.c_str());
    out["groups"].push_back({{"group", number}, {"encounters", encounters}, {"passed", passed}});
  }
  if (!f.groups.empty()) {
    std::printf("pass rates from %.1f %% to %.1f %% (%.1f points apart)\n", lowest, highest,
                highest - lowest);
  }

  const double median = Quantile(f.classic, 0.5);
  const auto [lo, hi] = MedianInterval(f.classic);
  int early = 0;
  for (double s : f.classic) early += s < kEarlyDeathSeconds;
  const double earlyShare =
      f.classic.empty() ? 0 : 100.0 * early / static_cast<double>(f.classic.size());
  std::printf(
      "Classic over %zu runs: median %.1f s (95 %% interval %.1f-%.1f s), quartiles %.1f and "
      "%.1f s, %.1f %% dead within %.0f s; %d reached the cap, %d refused (frozen)\n",
      f.classic.size(), median, lo, hi, Quantile(f.classic, 0.25), Quantile(f.classic, 0.75),
      earlyShare, kEarlyDeathSeconds, f.capped, f.refused);
  out["classic_runs"] = f.classic.size();
  out["classic_median_seconds"] = median;
  out["classic_median_interval_seconds"] = {lo, hi};
  out["classic_quartile_seconds"] = {Quantile(f.classic, 0.25), Quantile(f.classic, 0.75)};
  out["dead_within_10_s_share"] = earlyShare / 100.0;
  out["classic_runs_capped"] = f.capped;
  out["classic_runs_refused_frozen"] = f.refused;
  std::printf("Deaths by a piece set loose above the screen: %d of %d\n", f.unseenDeaths, f.deaths);
  out["deaths_by_pieces_set_loose_above_the_screen"] = f.unseenDeaths;

  // Levels count as completed in order, as a player meets them.
  int completed = 0, maxAttempts = 0, totalAttempts = 0;
  std::string perLevel;
  bool stuck = false;
  for (const auto& [level, l] : f.levels) {
    const int attempts = l["attempts"];
    const bool done = l["completed"].get<bool>();
    totalAttempts += attempts;
    maxAttempts = std::max(maxAttempts, attempts);
    if (!stuck && done && level == completed + 1) ++completed;
    stuck = stuck || !done;
    perLevel += " " + std::to_string(attempts) + (done ? "" : "!");
  }
  if (!f.levels.empty()) {
    std::printf(
        "Challenge: %d of %zu levels completed in order, %d attempts in all, at most %d on one "
        "level\n  attempts per level:%s   (! = not completed)\n",
        completed, f.levels.size(), totalAttempts, maxAttempts, perLevel.c_str());
  }
  out["challenge_levels_completed"] = completed;
  out["challenge_max_attempts"] = maxAttempts;
  out["challenge_attempts"] = json::array();
  out["challenge_completed"] = json::array();
  for (const auto& [level, l] : f.levels) {
    out["challenge_attempts"].push_back(l["attempts"]);
    out["challenge_completed"].push_back(l["completed"]);
  }
  return out;
}

int Report(const std::string& outPath, int argc, char** argv) {
  std::map<std::string, SkillFigures> skills;
  for (int i = 0; i < argc; ++i) {
    std::ifstream in(argv[i]);
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("job")) {
      std::fprintf(stderr, "difficulty: %s holds no job's figures; left out\n", argv[i]);
      continue;
    }
    SkillFigures& f = skills[doc.value("skill", std::string("prescient"))];
    const std::string job = doc["job"];
    if (doc.value("frozen", false)) {
      // The run stood still: its time is no survival, its levels no play.
      ++f.refused;
      continue;
    }
    if (job == "group") {
      auto& g = f.groups[doc["group"].get<int>()];
      g.first += doc["encounters"].get<int>();
      g.second += doc["passed"].get<int>();
      for (const json& c : doc["causes"]) {
        f.causes[doc["group"].get<int>()][c["cause"].get<std::string>()] += c["count"].get<int>();
      }
    }
    if (job == "classic") {
      f.classic.push_back(doc["seconds"].get<double>());
      f.capped += doc["capped"].get<bool>();
      int failedGroup = 0;
      for (const json& l : doc["levels"]) {
        auto& g = f.groups[l["group"].get<int>()];
        ++g.first;
        if (l["passed"].get<bool>()) {
          ++g.second;
        } else {
          failedGroup = l["group"];
        }
      }
      const std::string cause = doc["cause"];
      if (!cause.empty()) {
        ++f.deaths;
        f.unseenDeaths += cause.find("set loose above the screen") != std::string::npos;
      }
      if (failedGroup && !cause.empty()) {
        ++f.causes[failedGroup][doc["cause"].get<std::string>()];
      }
    }
    if (job == "challenge") f.levels[doc["level"].get<int>()] = doc;
  }
  json summary;
  for (const auto& [skill, f] : skills) summary["skills"][skill] = SummariseSkill(skill, f);
  std::printf("\n");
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
                 HumanBot(app::BotMode::kClassic, app::BotSkill::kTypical), w, h)) {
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
  const std::optional<app::BotSkill> skill =
      argc > 2 ? app::ParseBotSkill(argv[2]) : std::optional<app::BotSkill>{};
  const bool played = what == "group" || what == "classic" || what == "challenge";
  if (played && argc == 6 && skill) {
    if (what == "group") return RunGroup(*skill, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    if (what == "classic") {
      return RunClassic(*skill, std::strtoull(argv[3], nullptr, 10), std::atof(argv[4]), argv[5]);
    }
    return RunChallenge(*skill, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  }
  if (what == "report" && argc >= 3) return Report(argv[2], argc - 3, argv + 3);
  if (what == "shots" && argc == 4) return Shots(std::atoi(argv[2]), argv[3]);
  if (what == "sheet" && argc >= 4) return Sheet(argv[2], argc - 3, argv + 3);
  std::fprintf(stderr,
               "usage: difficulty_bench classic SKILL SEED CAP_SECONDS OUT.json | group SKILL G "
               "ENCOUNTERS OUT.json | challenge SKILL LEVEL MAX_ATTEMPTS OUT.json | report "
               "OUT.json JOB.json... | shots G DIR | sheet OUT.png SHOT.png...\n"
               "  SKILL: weak, typical, expert, prescient or perfect\n");
  return 2;
}
