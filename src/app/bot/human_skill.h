#pragma once
// A person's limits for the autoplay bot. The policy that decides where the
// shield should go is the same as the perfect bot's; what changes is what it
// is given and how its wish reaches the finger:
//
// - It sees only what is drawn and not hidden under the HUD: where each piece
//   is on screen and how big it is. Speeds and falls are judged from the
//   positions of earlier frames, never read from the physics.
// - It attends to a few pieces at a time (those nearest the rocket), chosen
//   afresh at each glance; the others are not in its picture of the world.
// - It reacts late: it acts on what it saw a reaction time ago, a time drawn
//   afresh at each decision, carried forward along the motion it judged then.
//   The judged motion is off by a speed and a direction error drawn per piece
//   and glance, so the farther ahead it looks and the faster the piece, the
//   more its forecast misses; it looks only so far ahead.
// - Its thumb is a thumb: it travels at most so fast, speeds up and slows
//   down at a limited rate, settles slowly where it arrives, lands off the
//   wanted point by a touch error, and now and then lifts to re-grip.
//
// HumanSkillOptions{} is the sharp-eyed player the bot first had ("prescient":
// exact lead over its whole delay, a steady hand, an instant finger); the
// weak, typical and expert profiles are set from published figures of how
// people perform (ForSkill).
//
// Every draw comes from its own generator, seeded once from the run's seed
// (never drawing from the game's), so a seed replays the same play.
#include <array>
#include <cstdint>
#include <vector>

#include "app/bot/bot_skill.h"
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
  /// Mean of the slow tail added to a reaction time (an exponential), so
  /// the times skew late as people's do; 0: none.
  float reactionTailSeconds = 0.0f;
  /// Whether each new choice of what to deal with takes a reaction time of
  /// its own (else one is drawn every half second).
  bool reactionPerDecision = false;
  /// Fastest finger travel, in screen heights per second.
  float fingerScreensPerSecond = 1.5f;
  /// Largest change of the finger's speed, screen heights per second per
  /// second; 0: it starts, stops and turns at once.
  float fingerScreensPerSecondSquared = 0.0f;
  /// How long the finger settles where it arrives after a long move (the
  /// corrective end of a move, made at a quarter of its top speed), seconds.
  float settleSeconds = 0.0f;
  /// Spread of the aim around the wanted point, world units.
  float aimNoise = 0.12f;
  /// Time between lifting the finger and pressing again, seconds.
  float regripSeconds = 0.15f;
  /// Mean time between lifts to re-grip while nothing threatens; 0: never.
  float liftEverySeconds = 0.0f;
  /// Spread (one standard deviation) of the error of a judged speed, as a
  /// fraction of it, and of a judged direction, in degrees; drawn per piece
  /// and glance.
  float speedErrorFraction = 0.0f;
  float directionErrorDegrees = 0.0f;
  /// How far ahead the player foresees where a piece goes, seconds.
  float lookAheadSeconds = 3.0f;
  /// Pieces watched at once (0: all), and the time between glances.
  int attention = 0;
  float glanceSeconds = 0.3f;
  /// Whether the pieces under the HUD's score, level, balance and buttons
  /// are hidden from it.
  bool hudHides = false;
  /// Whether the player plans each move of the shield with the thumb's own
  /// speed and acceleration in mind, aiming where an obstacle will be by the
  /// time the thumb gets there (else the shield is sent where the obstacle
  /// is, and the thumb lags behind it).
  bool plansForTheThumb = false;

  /// The limits of a profile; the prescient ones for kPrescient (and for
  /// kPerfect, which uses none).
  static HumanSkillOptions ForSkill(BotSkill skill);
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
  /// unscaled time). `hud`: the world rectangles the HUD draws over.
  void See(const scenes::MainSceneRefs& refs, bool playing, double now,
           const std::vector<engine::Rect>& hud = {});

  /// The world as this player judges it now (after See).
  const WorldView& Perceived() const { return perceived_; }

  /// The policy chose what it deals with (0: nothing); a new choice is a new
  /// decision, which takes a new reaction time.
  void Decided(uint64_t threatKey, double now);

  /// Where the player means to put the shield when the policy wants it at
  /// `wanted`: off by a wobble that drifts now and then.
  engine::Vec2 Aim(engine::Vec2 wanted, double now);

  /// Where the finger gets to in `dt` seconds on its way from `from` to `to`
  /// (world points) at its top speed alone. `screenHeight`: the screen's
  /// height in world units.
  engine::Vec2 FingerStep(engine::Vec2 from, engine::Vec2 to, float dt, float screenHeight) const;
  /// The same with the finger's acceleration limit and settle time, which
  /// need its motion: where it gets to this frame.
  engine::Vec2 FingerMove(engine::Vec2 from, engine::Vec2 to, float dt, float screenHeight,
                          double now);

  /// The finger left the screen at `now`.
  void Lifted(double now);
  /// Whether the finger may press again.
  bool ReadyToPress(double now) const { return now >= pressAllowedAt_; }
  /// Whether the player would lift now to re-grip: it is time, and nothing
  /// is being dealt with.
  bool WantsToRegrip(double now, bool threatened) const {
    return options_.liftEverySeconds > 0 && !threatened && now >= nextRegripAt_;
  }

  /// The reaction time in use, for tests.
  float reaction() const { return reaction_; }
  /// The finger's speed, world units per second, for tests.
  engine::Vec2 fingerVelocity() const { return fingerVelocity_; }

 private:
  struct Snapshot {
    double time = -1;
    std::vector<SeenObstacle> obstacles;
    std::vector<engine::Vec2> rubies;
  };
  /// A piece's misjudgement in one glance.
  struct Misjudged {
    uint64_t key = 0;
    float speedFactor = 1;
    float turnDegrees = 0;
  };

  const Snapshot* SnapshotAt(double time) const;
  float Gaussian();
  void DrawReaction(double now);
  void Glance(const Snapshot& shot, engine::Vec2 rocket, double now);
  const Misjudged* MisjudgementOf(uint64_t key) const;
  bool Attended(uint64_t key) const;

  HumanSkillOptions options_;
  engine::Random random_;
  bool seeded_ = false;

  WorldView eye_;  // this frame's picture
  WorldView perceived_;
  std::array<Snapshot, 96> history_;
  size_t newest_ = 0;

  float reaction_;
  double nextReactionDraw_ = 0;
  uint64_t decidedKey_ = 0;

  double nextGlance_ = 0;
  std::vector<uint64_t> attended_;
  std::vector<Misjudged> misjudged_;

  engine::Vec2 wobble_;
  double nextWobbleDraw_ = 0;
  double pressAllowedAt_ = 0;
  double nextRegripAt_ = 0;

  engine::Vec2 fingerVelocity_;
  double restUntil_ = 0;
  bool resting_ = false;
};

}  // namespace app
