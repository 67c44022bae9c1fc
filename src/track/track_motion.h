#pragma once
// How obstacles move with the scrolling track and where they leave it.
#include "engine/transform.h"

namespace track_motion {

/// The track scrolls 240 interface units per second; the obstacle region
/// maps 100 of them to one local unit.
inline constexpr float kRideSpeed = 2.4f;
/// Objects below this world height, or beyond this distance from the centre
/// line, have left the play area.
inline constexpr float kLeaveBelowY = -20.0f;
inline constexpr float kLeaveBeyondX = 10.0f;
/// The top edge of the screen, world units: a piece waiting above it is out
/// of the player's sight, so nothing knocks it loose there.
inline constexpr float kScreenTopY = 9.6f;

/// Moves `t` down with the track for one frame of `deltaTime` seconds.
inline void Ride(engine::Transform& t, float deltaTime) {
  engine::Vec2 p = t.localPosition();
  t.SetLocalPosition({p.x, p.y - kRideSpeed * deltaTime});
}

}  // namespace track_motion
