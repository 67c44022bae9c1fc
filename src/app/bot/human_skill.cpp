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
/// How long a reaction time and an aim wobble hold before they change.
constexpr double kReactionHold = 0.5;
constexpr double kWobbleHold = 0.25;
/// Reaction times are kept within these bounds whatever the spread draws.
constexpr float kFastestReaction = 0.1f;
constexpr float kSlowestReaction = 0.6f;

/// Whether any of `o` shows on the screen (the camera's view around the origin).
bool OnScreen(const SeenObstacle& o) {
  const float halfW = engine::kCanvasWidth / engine::kCanvasUnitsPerWorldUnit * 0.5f;
  const float halfH = engine::kCanvasHeight / engine::kCanvasUnitsPerWorldUnit * 0.5f;
  return std::fabs(o.position.x) < halfW + o.radius && std::fabs(o.position.y) < halfH + o.radius;
}

const SeenObstacle* Find(const std::vector<SeenObstacle>& list, uint64_t key) {
  for (const SeenObstacle& o : list) {
    if (o.key == key) return &o;
  }
  return nullptr;
}

}  // namespace

HumanSkill::HumanSkill(HumanSkillOptions options)
    : options_(options), reaction_(options.reactionSeconds) {}

void HumanSkill::Seed(uint64_t seed) {
  random_.Seed(seed);
  seeded_ = true;
}

float HumanSkill::Gaussian() {
  // Box-Muller on the skill's own generator.
  const float u1 = std::max(random_.Value(), 1e-6f);
  const float u2 = random_.Value();
  return std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * engine::kPi * u2);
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

void HumanSkill::See(const scenes::MainSceneRefs& refs, bool playing, double now) {
  eye_.Read(refs, playing, WorldView::Sight::kDrawn);

  newest_ = (newest_ + 1) % history_.size();
  Snapshot& shot = history_[newest_];
  shot.time = now;
  shot.obstacles.clear();
  for (const SeenObstacle& o : eye_.obstacles) {
    if (OnScreen(o)) shot.obstacles.push_back(o);
  }
  shot.rubies.assign(eye_.rubies.begin(), eye_.rubies.end());

  if (now >= nextReactionDraw_) {
    reaction_ = std::clamp(options_.reactionSeconds + options_.reactionSpreadSeconds * Gaussian(),
                           kFastestReaction, kSlowestReaction);
    nextReactionDraw_ = now + kReactionHold;
  }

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
  const Snapshot* before = SnapshotAt(seen->time - kSpeedWindow);
  const Snapshot* earlier = before ? SnapshotAt(before->time - kSpeedWindow) : nullptr;
  perceived_.rubies.assign(seen->rubies.begin(), seen->rubies.end());
  if (!before || before->time >= seen->time) return;

  const float lead = static_cast<float>(now - seen->time);
  const float span = static_cast<float>(seen->time - before->time);
  for (const SeenObstacle& o : seen->obstacles) {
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

void HumanSkill::Lifted(double now) {
  pressAllowedAt_ = now + options_.regripSeconds;
}

}  // namespace app
