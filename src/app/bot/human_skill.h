#pragma once
// A person's limits for the autoplay bot. The policy that decides where the
// shield should go is the same as the perfect bot's; what changes is what it
// is given and how its wish reaches the finger:
//
// - It sees only what is drawn: where each piece is on screen and how big it
//   is. Speeds and falls are judged from the positions of earlier frames,
//   never read from the physics.
// - It reacts late: it acts on what it saw a reaction time ago (about 220 ms,
//   drawn afresh now and then), carried forward along the motion it had
//   judged then, as a player's eye leads a moving thing. A knock or a sudden
//   drop is noticed only once the reaction time has passed.
// - Its thumb is slow: the finger travels at most so many screen heights per
//   second, aims with a wobble, and takes a moment to grip again after
//   lifting off the screen's edge.
//
// Every draw comes from its own generator, seeded once from the run's seed
// (never drawing from the game's), so a seed replays the same play.
#include <array>
#include <cstdint>
#include <vector>

#include "app/bot/world_view.h"
#include "engine/math.h"
#include "engine/random.h"

namespace scenes {
struct MainSceneRefs;
}

namespace app {

struct HumanSkillOptions {
  /// Mean and spread (one standard deviation) of the reaction time, seconds.
  float reactionSeconds = 0.22f;
  float reactionSpreadSeconds = 0.04f;
  /// Fastest finger travel, in screen heights per second.
  float fingerScreensPerSecond = 1.5f;
  /// Spread of the aim around the wanted point, world units.
  float aimNoise = 0.12f;
  /// Time between lifting the finger and pressing again, seconds.
  float regripSeconds = 0.15f;
};

class HumanSkill {
 public:
  explicit HumanSkill(HumanSkillOptions options = {});

  const HumanSkillOptions& options() const { return options_; }

  /// Seeds the skill's own draws; the bot calls it once with a seed made from
  /// the run's seed.
  void Seed(uint64_t seed);
  bool seeded() const { return seeded_; }

  /// Looks at this frame's picture. `now`: real seconds (the engine's
  /// unscaled time).
  void See(const scenes::MainSceneRefs& refs, bool playing, double now);

  /// The world as this player judges it now (after See).
  const WorldView& Perceived() const { return perceived_; }

  /// Where the player means to put the shield when the policy wants it at
  /// `wanted`: off by a wobble that drifts now and then.
  engine::Vec2 Aim(engine::Vec2 wanted, double now);

  /// Where the finger gets to in `dt` seconds on its way from `from` to `to`
  /// (world points). `screenHeight`: the screen's height in world units.
  engine::Vec2 FingerStep(engine::Vec2 from, engine::Vec2 to, float dt, float screenHeight) const;

  /// The finger left the screen at `now`.
  void Lifted(double now);
  /// Whether the finger may press again.
  bool ReadyToPress(double now) const { return now >= pressAllowedAt_; }

  /// The reaction time in use, for tests.
  float reaction() const { return reaction_; }

 private:
  struct Snapshot {
    double time = -1;
    std::vector<SeenObstacle> obstacles;
    std::vector<engine::Vec2> rubies;
  };

  const Snapshot* SnapshotAt(double time) const;
  float Gaussian();

  HumanSkillOptions options_;
  engine::Random random_;
  bool seeded_ = false;

  WorldView eye_;  // this frame's picture
  WorldView perceived_;
  std::array<Snapshot, 96> history_;
  size_t newest_ = 0;

  float reaction_;
  double nextReactionDraw_ = 0;

  engine::Vec2 wobble_;
  double nextWobbleDraw_ = 0;
  double pressAllowedAt_ = 0;
};

}  // namespace app
