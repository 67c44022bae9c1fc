#pragma once
// Conversions between engine and Box2D values; private to this layer.
#include <box2d/box2d.h>

#include "engine/math.h"

namespace engine::physics_detail {

inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
  return {v.x, v.y};
}

/// `degrees` brought into (-180, 180].
inline float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine::physics_detail
