#include "app/bot/shield_policy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {

namespace {

constexpr float kStep = 1.0f / 30.0f;
/// Lead given to the obstacle's position: the shield needs a step or two.
constexpr float kLead = 0.06f;
/// Gap between shield and obstacle before the swat.
constexpr float kSetupGap = 0.3f;
/// How close to the set-up point counts as lined up.
constexpr float kLinedUp = 0.3f;
/// How far past the obstacle the swat carries the shield, and for how long.
constexpr float kSwatReach = 2.5f;
constexpr int kSwatFrames = 10;
/// Largest move of the shield per frame: travelling, swatting, and within
/// kCarefulRadius of the rocket.
constexpr float kTravelStep = 0.5f;
constexpr float kSwatStep = 0.5f;
constexpr float kCarefulStep = 0.35f;
constexpr float kCarefulRadius = 2.8f;
/// Where the shield waits, above the rocket.
constexpr float kParkAbove = 2.6f;
/// The longest a planned move leads an obstacle: farther ahead the judged
/// motion is too uncertain to aim at.
constexpr float kMostTravelLead = 0.8f;
/// Rounds of aiming: where the obstacle will be when the shield gets there
/// moves the point it has to get to.
constexpr int kAimRounds = 2;

engine::Vec2 ClampToBox(engine::Vec2 p, engine::Vec2 box) {
  return {engine::mathf::Clamp(p.x, -box.x, box.x), engine::mathf::Clamp(p.y, -box.y, box.y)};
}

}  // namespace

float ShieldPolicy::TimeToDanger(const WorldView& view, const SeenObstacle& o, float margin,
                                 float horizon) {
  const float danger = view.rocketRadius + o.radius + margin;
  // Already below the rocket and going down: it is past.
  if (o.position.y < view.rocket.y - danger && o.velocity.y <= 0) return -1.0f;
  for (float t = 0; t <= horizon; t += kStep) {
    if (engine::Distance(o.PositionAt(t), view.rocket) < danger) return t;
  }
  return -1.0f;
}

float ShieldPolicy::TravelSeconds(float distance) const {
  if (distance <= 0 || reachSpeed_ <= 0) return 0.0f;
  if (reachAcceleration_ <= 0) return distance / reachSpeed_;
  // Speeding up and slowing down each take v / a and cover v^2 / (2a).
  const float rampDistance = reachSpeed_ * reachSpeed_ / reachAcceleration_;
  if (distance <= rampDistance) return 2.0f * std::sqrt(distance / reachAcceleration_);
  return distance / reachSpeed_ + reachSpeed_ / reachAcceleration_;
}

engine::Vec2 ShieldPolicy::Decide(const WorldView& view, engine::Vec2 box) {
  engine::Vec2 target;
  if (!view.shieldSolid) {
    // Still rising: help it up to where its collider comes on.
    target = {0.0f, 0.2f};
    threatKey_ = 0;
    return ClampToBox(target, box);
  }

  const SeenObstacle* threat = nullptr;
  float soonest = std::numeric_limits<float>::max();
  for (const SeenObstacle& o : view.obstacles) {
    // A wide margin: knocks between obstacles bend paths that would miss.
    const float t = TimeToDanger(view, o, kWideMargin, horizon_);
    if (t < 0) continue;
    // Finish a swat that is under way before turning to another one.
    const float rank = o.key == strikeKey_ && strikeFrames_ > 0 ? -1.0f : t;
    if (rank < soonest) {
      soonest = rank;
      threat = &o;
    }
  }

  if (threat) {
    threatKey_ = threat->key;
    const float hit = TimeToDanger(view, *threat, kDangerMargin, horizon_);
    const bool late =
        threat->position.y < view.rocket.y + kBlockBelowHeight || (hit >= 0 && hit < kBlockWithin);
    target = late ? Block(view, *threat) : Intercept(view, *threat);
  } else {
    threatKey_ = 0;
    strikeFrames_ = 0;
    if (!RubyTarget(view, target)) target = {view.rocket.x, view.rocket.y + kParkAbove};
  }

  // Stay above the rocket's feet, and go round it rather than through it.
  target.y = std::max(target.y, view.rocket.y - 0.2f);
  const float keepOffRoute = view.rocketRadius + view.shieldRadius + 0.3f;
  const bool crosses = (view.shield.x - view.rocket.x) * (target.x - view.rocket.x) < 0;
  const float low = view.rocket.y + keepOffRoute + 0.2f;
  if (crosses && (view.shield.y < low || target.y < low)) {
    target = {view.rocket.x + (target.x - view.rocket.x) * 0.5f, low + 0.3f};
  }

  // Near the rocket the shield moves slowly: anything it sweeps up on the way
  // would be carried into the rocket at the shield's speed. A swat is quick.
  const bool swatting = strikeFrames_ > 0 && threatKey_ == strikeKey_ && threatKey_ != 0;
  float maxStep = swatting ? kSwatStep : kTravelStep;
  if (engine::Distance(target, view.rocket) < kCarefulRadius ||
      engine::Distance(view.shield, view.rocket) < kCarefulRadius) {
    maxStep = std::min(maxStep, kCarefulStep);
  }
  const engine::Vec2 step = target - view.shield;
  if (step.Length() > maxStep) target = view.shield + step.Normalized() * maxStep;

  // Never lean on the rocket: the shield would shove it about.
  const float keepOff = view.rocketRadius + view.shieldRadius + 0.3f;
  const engine::Vec2 fromRocket = target - view.rocket;
  if (fromRocket.Length() < keepOff) {
    const engine::Vec2 dir =
        fromRocket.Length() > 1e-3f ? fromRocket.Normalized() : engine::Vec2{0.0f, 1.0f};
    target = view.rocket + dir * keepOff;
  }
  return ClampToBox(target, box);
}

engine::Vec2 ShieldPolicy::Intercept(const WorldView& view, const SeenObstacle& o) {
  const bool striking = o.key == strikeKey_ && strikeFrames_ > 0;
  const float contact = view.shieldRadius + o.radius;
  engine::Vec2 p = o.PositionAt(kLead);
  float side = striking ? strikeSide_ : (p.x >= view.rocket.x ? 1.0f : -1.0f);
  // A player heading for the set-up point aims where the obstacle will be
  // once the thumb has carried the shield there, not where it is now.
  for (int round = 0; round < kAimRounds && reachSpeed_ > 0 && !striking; ++round) {
    const engine::Vec2 setup{p.x - side * (contact + kSetupGap), p.y};
    const float lead = kLead + TravelSeconds(engine::Distance(view.shield, setup));
    p = o.PositionAt(std::min(lead, kMostTravelLead));
    side = p.x >= view.rocket.x ? 1.0f : -1.0f;
  }
  if (!striking) {
    strikeKey_ = 0;
    strikeFrames_ = 0;
    // Knock it away from the rocket's centre line.
    strikeSide_ = side;
  }
  const engine::Vec2 setup{p.x - strikeSide_ * (contact + kSetupGap), p.y};

  if (strikeKey_ == 0 && engine::Distance(view.shield, setup) < kLinedUp) {
    strikeKey_ = o.key;
    strikeFrames_ = kSwatFrames;
  }
  if (strikeKey_ == o.key && strikeFrames_ > 0) {
    --strikeFrames_;
    return {p.x + strikeSide_ * kSwatReach, p.y};
  }
  return setup;
}

engine::Vec2 ShieldPolicy::Block(const WorldView& view, const SeenObstacle& o) {
  strikeKey_ = 0;
  strikeFrames_ = 0;
  // Too late to line up a swat: stand between the rocket and where the
  // obstacle will be a moment from now, or, for a player who allows for the
  // thumb, by the time the thumb gets the shield there.
  engine::Vec2 at = BlockPoint(view, o, kLead * 2.0f);
  for (int round = 0; round < kAimRounds && reachSpeed_ > 0; ++round) {
    const float lead = kLead * 2.0f + TravelSeconds(engine::Distance(view.shield, at));
    at = BlockPoint(view, o, std::min(lead, kMostTravelLead));
  }
  return at;
}

engine::Vec2 ShieldPolicy::BlockPoint(const WorldView& view, const SeenObstacle& o,
                                      float lead) const {
  engine::Vec2 dir = o.PositionAt(lead) - view.rocket;
  if (dir.Length() < 1e-3f) dir = {0.0f, 1.0f};
  dir = dir.Normalized();
  return view.rocket + dir * (view.rocketRadius + view.shieldRadius + 0.35f);
}

bool ShieldPolicy::RubyTarget(const WorldView& view, engine::Vec2& target) const {
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (engine::Vec2 r : view.rubies) {
    if (r.y < view.rocket.y + 2.0f || r.y > 6.0f) continue;
    bool clear = true;
    for (const SeenObstacle& o : view.obstacles) {
      if (engine::Distance(o.position, r) < o.radius + view.shieldRadius + 0.9f) {
        clear = false;
        break;
      }
    }
    if (!clear) continue;
    const float d = engine::Distance(r, view.shield);
    if (d < best) {
      best = d;
      target = r;
      found = true;
    }
  }
  return found;
}

}  // namespace app
