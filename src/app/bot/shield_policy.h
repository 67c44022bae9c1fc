#pragma once
// Where the bot wants the shield this frame. It predicts which obstacle will
// reach the rocket soonest (its velocity, the ride with the track and its
// gravity), lines the shield up beside it on the rocket's side and then swats
// it outward, or, when it is too close for that, stands in its way; with no
// threat it sweeps up rubies that are clear of obstacles, or waits above the
// rocket. Near the rocket the shield moves slowly, so it never carries what it
// touches into the rocket.
#include <cstdint>

#include "app/bot/world_view.h"
#include "engine/math.h"

namespace app {

class ShieldPolicy {
 public:
  /// How far ahead threats are predicted, in seconds.
  static constexpr float kHorizon = 3.0f;
  /// Extra room around the rocket that counts as a hit.
  static constexpr float kDangerMargin = 0.35f;
  /// The margin that makes an obstacle worth dealing with.
  static constexpr float kWideMargin = 1.0f;
  /// Below this height over the rocket, or this close to a hit, the shield
  /// blocks instead of lining up a swat.
  static constexpr float kBlockBelowHeight = 2.5f;
  static constexpr float kBlockWithin = 0.3f;

  /// The world point for the shield centre, inside `box` (half-extents of
  /// the drag box around the origin).
  engine::Vec2 Decide(const WorldView& view, engine::Vec2 box);

  /// Seconds until `o` comes within the danger zone of the rocket, or a
  /// negative number when it does not within the horizon.
  static float TimeToDanger(const WorldView& view, const SeenObstacle& o,
                            float margin = kDangerMargin, float horizon = kHorizon);

  /// How far ahead this player foresees threats (kHorizon unless set).
  void SetHorizon(float seconds) { horizon_ = seconds; }

  /// How fast this player's thumb carries the shield: its top speed (world
  /// units per second) and its acceleration limit (per second squared). Set,
  /// the shield is sent where the obstacle will be by the time the thumb can
  /// get it there; unset (0), it leads the obstacle by a fixed step or two.
  void SetReach(float topSpeed, float acceleration) {
    reachSpeed_ = topSpeed;
    reachAcceleration_ = acceleration;
  }
  /// Seconds the thumb needs to carry the shield `distance` world units from
  /// rest to rest: speeding up and slowing down at its limit, cruising at its
  /// top speed when the move is long enough to reach it. 0 when unset.
  float TravelSeconds(float distance) const;

  /// The obstacle being dealt with (0: none), for tests.
  uint64_t threatKey() const { return threatKey_; }

 private:
  engine::Vec2 Intercept(const WorldView& view, const SeenObstacle& o);
  engine::Vec2 Block(const WorldView& view, const SeenObstacle& o);
  /// Where the shield stands to block `o` when it arrives `lead` seconds on.
  engine::Vec2 BlockPoint(const WorldView& view, const SeenObstacle& o, float lead) const;
  bool RubyTarget(const WorldView& view, engine::Vec2& target) const;

  float horizon_ = kHorizon;
  float reachSpeed_ = 0;
  float reachAcceleration_ = 0;
  uint64_t threatKey_ = 0;
  uint64_t strikeKey_ = 0;
  int strikeFrames_ = 0;
  float strikeSide_ = 1.0f;
};

}  // namespace app
