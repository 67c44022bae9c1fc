#include "app/bot/human_skill.h"

#include <algorithm>
#include <cmath>

#include "engine/rect_transform.h"

namespace app {

namespace {

/// How far back the eye compares positions to judge a speed, and a change of
/// speed (a fall).
constexpr double kSpeedWindow = 0.1;
/// Judged falls beyond this are knocks and bounces, not something to follow.
constexpr float kMaxJudgedFall = 12.0f;
/// How long a reaction time and an aim wobble hold when no new decision
/// comes before.
constexpr double kReactionHold = 0.5;
constexpr double kWobbleHold = 0.25;
/// Reaction times are kept within these bounds whatever the spread draws.
constexpr float kFastestReaction = 0.1f;
constexpr float kSlowestReaction = 0.9f;
/// A move at least this long (world units) ends with the finger settling.
constexpr float kSettlingMove = 0.5f;
/// The share of its top speed the finger moves at while it settles.
constexpr float kSettlingSpeedFraction = 0.25f;
/// Closer than this the finger has arrived.
constexpr float kArrived = 0.02f;

/// The world is 19.2 units high on a phone whose picture is about 112 mm
/// high (a 5.5-inch 16:9 screen): 5.8 mm a unit.
constexpr float kMillimetresPerUnit = 5.8f;
constexpr float Millimetres(float mm) {
  return mm / kMillimetresPerUnit;
}

/// The world's height on that phone, and the short correction that sets the
/// finger's acceleration limit.
constexpr float kScreenMillimetres = 19.2f * kMillimetresPerUnit;
constexpr float kCorrectionMillimetres = 20.0f;

/// The acceleration limit, screen heights per second squared, with which the
/// finger (speeding up to half way, then slowing down, at that rate) makes a
/// kCorrectionMillimetres move in `seconds`.
constexpr float CorrectionAcceleration(float seconds) {
  return 4.0f * kCorrectionMillimetres / (seconds * seconds) / kScreenMillimetres;
}

/// Whether any of `o` shows on the screen (the camera's view around the origin).
bool OnScreen(const SeenObstacle& o) {
  const float halfW = engine::kCanvasWidth / engine::kCanvasUnitsPerWorldUnit * 0.5f;
  const float halfH = engine::kCanvasHeight / engine::kCanvasUnitsPerWorldUnit * 0.5f;
  return std::fabs(o.position.x) < halfW + o.radius && std::fabs(o.position.y) < halfH + o.radius;
}

bool UnderHud(const SeenObstacle& o, const std::vector<engine::Rect>& hud) {
  return std::any_of(hud.begin(), hud.end(),
                     [&](const engine::Rect& r) { return r.Contains(o.position); });
}

const SeenObstacle* Find(const std::vector<SeenObstacle>& list, uint64_t key) {
  for (const SeenObstacle& o : list) {
    if (o.key == key) return &o;
  }
  return nullptr;
}

}  // namespace

HumanSkillOptions HumanSkillOptions::ForSkill(BotSkill skill) {
  // The figures, and where they come from:
  // - Reaction: a simple visual reaction takes about 190-220 ms in young
  //   adults (Welford 1980; Luce 1986), a choice adds about 150 ms per bit
  //   of it (Hick 1952; Hyman 1953), and a person following a moving target
  //   acts on what it saw some 150-300 ms before (McRuer & Jex 1967; Poulton
  //   1974). Reaction times are skewed late: a normal part and an
  //   exponential tail (Luce 1986; Ratcliff 1979).
  // - Judging motion: speeds are told apart to about 5-10 % (McKee 1981; De
  //   Bruyn & Orban 1988) in the laboratory, where a direction is judged to
  //   1-3 degrees; extrapolating a moving thing is worse, about 10-20 % off
  //   in time to arrival (Tresilian 1995), and busy displays add to it.
  // - Attention: about four moving things can be tracked at once, fewer when
  //   they are fast (Pylyshyn & Storm 1988; Alvarez & Franconeri 2007); the
  //   eye rests 200-300 ms on a point of a scene (Rayner 1998).
  // - The finger: a drag is slower than a pointing move (MacKenzie, Sellen &
  //   Buxton 1991); a thumb on a phone follows Fitts's law with a slope of
  //   roughly 0.1-0.2 s per bit (Parhi, Karlson & Bederson 2006; Perry &
  //   Hourcade 2008). A 60 mm drag to a 10 mm target (2.8 bits) then takes
  //   about 0.66 s; along a minimum-jerk path (Flash & Hogan 1985) its peak
  //   speed is 1.9 times the mean, about 170 mm/s (1.5 screens/s). Following
  //   a piece is mostly short corrections, and those set the acceleration: a
  //   20 mm correction (1.6 bits to a 10 mm target) takes about 250 ms, 200
  //   ms for a quick hand, 350 ms for a slow one. This finger speeds up and
  //   slows down at a constant rate, so the limit that makes it take those
  //   times is 4 D / T^2 (CorrectionAcceleration): about 1.3 m/s^2, 2.0 and
  //   0.65. (A minimum-jerk path of the same time peaks higher, at 5.77 D /
  //   T^2, but spends most of the move well below its peak; given that peak
  //   as a constant limit the finger would finish in 0.83 of the time.) A
  //   move ends with a corrective sub-movement of about 100-200 ms (Meyer et
  //   al. 1988).
  // - Touch accuracy: a finger's touches spread about 1.5 mm (one standard
  //   deviation) around the point meant (Bi, Li & Zhai 2013), a thumb's more,
  //   about 2 mm (Holz & Baudisch 2010; Azenkot & Zhai 2012).
  // - Planning for the thumb: people aim a movement at where a moving
  //   target will be when the hand arrives, from what they know of their own
  //   movement time, not at where it is (interception studies: Lee et al.
  //   1983; Brenner & Smeets 1996; Tresilian 1999 find the hand aimed at
  //   the meeting point). A player learns their
  //   own thumb within a few tries, so every profile plans with its own
  //   speed and acceleration.
  // - Lifting to re-grip: no study gives it; players in our sessions
  //   shifted their hold every several seconds, and a press after a lift
  //   costs a reaction and a tap (about 0.3 s).
  HumanSkillOptions o;
  switch (skill) {
    case BotSkill::kPerfect:
    case BotSkill::kPrescient:
      return o;
    case BotSkill::kWeak:
      o.reactionSeconds = 0.24f;
      o.reactionSpreadSeconds = 0.06f;
      o.reactionTailSeconds = 0.06f;  // 300 ms on average
      o.fingerScreensPerSecond = 1.0f;
      o.fingerScreensPerSecondSquared = CorrectionAcceleration(0.35f);
      o.settleSeconds = 0.12f;
      o.aimNoise = Millimetres(1.8f);
      o.regripSeconds = 0.4f;
      o.liftEverySeconds = 6.0f;
      o.speedErrorFraction = 0.2f;
      o.directionErrorDegrees = 6.0f;
      o.lookAheadSeconds = 1.2f;
      o.attention = 2;
      break;
    case BotSkill::kTypical:
      o.reactionSeconds = 0.21f;
      o.reactionSpreadSeconds = 0.04f;
      o.reactionTailSeconds = 0.04f;  // 250 ms on average
      o.fingerScreensPerSecond = 1.5f;
      o.fingerScreensPerSecondSquared = CorrectionAcceleration(0.25f);
      o.settleSeconds = 0.08f;
      o.aimNoise = Millimetres(1.5f);
      o.regripSeconds = 0.3f;
      o.liftEverySeconds = 8.0f;
      o.speedErrorFraction = 0.12f;
      o.directionErrorDegrees = 4.0f;
      o.lookAheadSeconds = 1.5f;
      o.attention = 3;
      break;
    case BotSkill::kExpert:
      o.reactionSeconds = 0.18f;
      o.reactionSpreadSeconds = 0.025f;
      o.reactionTailSeconds = 0.02f;  // 200 ms on average
      o.fingerScreensPerSecond = 2.2f;
      o.fingerScreensPerSecondSquared = CorrectionAcceleration(0.2f);
      o.settleSeconds = 0.05f;
      o.aimNoise = Millimetres(1.0f);
      o.regripSeconds = 0.2f;
      o.liftEverySeconds = 12.0f;
      o.speedErrorFraction = 0.07f;
      o.directionErrorDegrees = 2.0f;
      o.lookAheadSeconds = 2.0f;
      o.attention = 4;
      break;
  }
  o.reactionPerDecision = true;
  o.glanceSeconds = 0.25f;
  o.hudHides = true;
  o.plansForTheThumb = true;
  return o;
}

HumanSkill::HumanSkill(HumanSkillOptions options)
    : options_(options), reaction_(options.reactionSeconds + options.reactionTailSeconds) {}

void HumanSkill::Seed(uint64_t seed) {
  random_.Seed(seed);
  seeded_ = true;
  nextRegripAt_ = options_.liftEverySeconds;
}

float HumanSkill::Gaussian() {
  // Box-Muller on the skill's own generator.
  const float u1 = std::max(random_.Value(), 1e-6f);
  const float u2 = random_.Value();
  return std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * engine::kPi * u2);
}

void HumanSkill::DrawReaction(double now) {
  float r = options_.reactionSeconds + options_.reactionSpreadSeconds * Gaussian();
  if (options_.reactionTailSeconds > 0) {
    r -= options_.reactionTailSeconds * std::log(std::max(random_.Value(), 1e-6f));
  }
  reaction_ = std::clamp(r, kFastestReaction, kSlowestReaction);
  nextReactionDraw_ = now + kReactionHold;
}

void HumanSkill::Decided(uint64_t threatKey, double now) {
  if (threatKey == decidedKey_) return;
  decidedKey_ = threatKey;
  if (threatKey != 0 && options_.reactionPerDecision) DrawReaction(now);
}

const HumanSkill::Snapshot* HumanSkill::SnapshotAt(double time) const {
  // The newest picture taken at or before `time`; the oldest kept otherwise.
  const Snapshot* oldest = nullptr;
  for (size_t i = 0; i < history_.size(); ++i) {
    const Snapshot& s = history_[(newest_ + history_.size() - i) % history_.size()];
    if (s.time < 0) break;
    if (s.time <= time) return &s;
    oldest = &s;
  }
  return oldest;
}

void HumanSkill::Glance(const Snapshot& shot, engine::Vec2 rocket, double now) {
  nextGlance_ = now + options_.glanceSeconds;
  attended_.clear();
  if (options_.attention > 0) {
    // The pieces nearest the rocket hold the eye.
    std::vector<std::pair<float, uint64_t>> byDistance;
    for (const SeenObstacle& o : shot.obstacles) {
      byDistance.emplace_back(engine::Distance(o.position, rocket) - o.radius, o.key);
    }
    std::sort(byDistance.begin(), byDistance.end());
    const size_t n = std::min(byDistance.size(), static_cast<size_t>(options_.attention));
    for (size_t i = 0; i < n; ++i) attended_.push_back(byDistance[i].second);
  }
  misjudged_.clear();
  if (options_.speedErrorFraction > 0 || options_.directionErrorDegrees > 0) {
    for (const SeenObstacle& o : shot.obstacles) {
      Misjudged m;
      m.key = o.key;
      m.speedFactor = std::max(0.0f, 1.0f + options_.speedErrorFraction * Gaussian());
      m.turnDegrees = options_.directionErrorDegrees * Gaussian();
      misjudged_.push_back(m);
    }
  }
}

const HumanSkill::Misjudged* HumanSkill::MisjudgementOf(uint64_t key) const {
  for (const Misjudged& m : misjudged_) {
    if (m.key == key) return &m;
  }
  return nullptr;
}

bool HumanSkill::Attended(uint64_t key) const {
  return options_.attention <= 0 ||
         std::find(attended_.begin(), attended_.end(), key) != attended_.end();
}

void HumanSkill::See(const scenes::MainSceneRefs& refs, bool playing, double now,
                     const std::vector<engine::Rect>& hud) {
  eye_.Read(refs, playing, WorldView::Sight::kDrawn);

  newest_ = (newest_ + 1) % history_.size();
  Snapshot& shot = history_[newest_];
  shot.time = now;
  shot.obstacles.clear();
  for (const SeenObstacle& o : eye_.obstacles) {
    if (!OnScreen(o)) continue;
    if (options_.hudHides && UnderHud(o, hud)) continue;
    shot.obstacles.push_back(o);
  }
  shot.rubies.assign(eye_.rubies.begin(), eye_.rubies.end());

  if (now >= nextReactionDraw_) DrawReaction(now);

  // The rocket and the shield are where they are drawn now: the player's own
  // finger holds the one, and the other barely moves.
  perceived_.rocket = eye_.rocket;
  perceived_.rocketRadius = eye_.rocketRadius;
  perceived_.shield = eye_.shield;
  perceived_.shieldRadius = eye_.shieldRadius;
  perceived_.shieldSolid = eye_.shieldSolid;
  perceived_.obstacles.clear();
  perceived_.rubies.clear();

  const Snapshot* seen = SnapshotAt(now - reaction_);
  if (!seen) return;
  if (now >= nextGlance_) Glance(*seen, eye_.rocket, now);
  const Snapshot* before = SnapshotAt(seen->time - kSpeedWindow);
  const Snapshot* earlier = before ? SnapshotAt(before->time - kSpeedWindow) : nullptr;
  perceived_.rubies.assign(seen->rubies.begin(), seen->rubies.end());
  if (!before || before->time >= seen->time) return;

  const float lead = static_cast<float>(now - seen->time);
  const float span = static_cast<float>(seen->time - before->time);
  for (const SeenObstacle& o : seen->obstacles) {
    if (!Attended(o.key)) continue;
    // A piece has to be watched for a moment before its motion can be judged.
    const SeenObstacle* b = Find(before->obstacles, o.key);
    if (!b) continue;
    SeenObstacle judged = o;
    judged.velocity = (o.position - b->position) / span;
    const SeenObstacle* e = earlier ? Find(earlier->obstacles, o.key) : nullptr;
    if (e && earlier->time < before->time) {
      const engine::Vec2 was =
          (b->position - e->position) / static_cast<float>(before->time - earlier->time);
      const float gap = static_cast<float>((seen->time - earlier->time) * 0.5);
      engine::Vec2 fall = (judged.velocity - was) / gap;
      if (fall.Length() > kMaxJudgedFall) fall = fall.Normalized() * kMaxJudgedFall;
      judged.acceleration = fall;
    }
    if (const Misjudged* m = MisjudgementOf(o.key)) {
      // The motion as this player misjudges it: the error in where the piece
      // goes grows with its speed and with how far ahead it is foreseen.
      judged.velocity = engine::Rotate(judged.velocity, m->turnDegrees) * m->speedFactor;
      judged.acceleration = engine::Rotate(judged.acceleration, m->turnDegrees) * m->speedFactor;
    }
    // Carried forward over the reaction time along the judged motion.
    judged.position = judged.PositionAt(lead);
    judged.velocity = judged.velocity + judged.acceleration * lead;
    perceived_.obstacles.push_back(judged);
  }
}

engine::Vec2 HumanSkill::Aim(engine::Vec2 wanted, double now) {
  if (now >= nextWobbleDraw_) {
    wobble_ = engine::Vec2{Gaussian(), Gaussian()} * options_.aimNoise;
    nextWobbleDraw_ = now + kWobbleHold;
  }
  return wanted + wobble_;
}

engine::Vec2 HumanSkill::FingerStep(engine::Vec2 from, engine::Vec2 to, float dt,
                                    float screenHeight) const {
  const float reach = options_.fingerScreensPerSecond * screenHeight * std::max(dt, 0.0f);
  const engine::Vec2 step = to - from;
  return step.Length() > reach ? from + step.Normalized() * reach : to;
}

engine::Vec2 HumanSkill::FingerMove(engine::Vec2 from, engine::Vec2 to, float dt,
                                    float screenHeight, double now) {
  const float accel = options_.fingerScreensPerSecondSquared * screenHeight;
  if (accel <= 0 || dt <= 0) return FingerStep(from, to, dt, screenHeight);
  // Settling where it arrived: the corrective end of a move goes slowly.
  const float top = options_.fingerScreensPerSecond * screenHeight *
                    (now < restUntil_ ? kSettlingSpeedFraction : 1.0f);
  const engine::Vec2 gap = to - from;
  const float distance = gap.Length();
  if (distance < kArrived && fingerVelocity_.Length() < accel * dt) {
    fingerVelocity_ = {};
    if (resting_) {
      resting_ = false;
      restUntil_ = now + options_.settleSeconds;
    }
    return to;
  }
  // The speed that still lets it stop at `to`, toward it; the velocity turns
  // toward that no faster than the acceleration allows. Slowing by accel * dt
  // a frame, the finger stops within `distance` from this speed (the
  // frame-by-frame form of sqrt(2 a d), which would start each frame's
  // braking a step late and arrive early, still moving fast).
  const float slowing = accel * dt;
  const float stoppable = slowing * (std::sqrt(0.25f + 2.0f * distance / (slowing * dt)) - 0.5f);
  const engine::Vec2 wanted = gap.Normalized() * std::min(top, stoppable);
  engine::Vec2 change = wanted - fingerVelocity_;
  const float most = accel * dt;
  if (change.Length() > most) change = change.Normalized() * most;
  fingerVelocity_ = fingerVelocity_ + change;
  engine::Vec2 next = from + fingerVelocity_ * dt;
  if (distance > kSettlingMove) resting_ = true;
  // Past the point along the way: it has arrived, and rests there after a
  // long move.
  if (engine::Dot(next - from, gap) > distance * distance) {
    next = to;
    fingerVelocity_ = {};
    if (resting_) {
      resting_ = false;
      restUntil_ = now + options_.settleSeconds;
    }
  }
  return next;
}

void HumanSkill::Lifted(double now) {
  pressAllowedAt_ = now + options_.regripSeconds;
  fingerVelocity_ = {};
  resting_ = false;
  restUntil_ = 0;
  if (options_.liftEverySeconds > 0) {
    nextRegripAt_ = now + options_.liftEverySeconds * (0.5 + random_.Value());
  }
}

}  // namespace app
