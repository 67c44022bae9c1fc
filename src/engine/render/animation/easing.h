#pragma once
// Easing curves shared by animation clips and tweens: each maps progress
// t in [0, 1] to eased progress in [0, 1].
namespace engine {

enum class Ease {
  kLinear,
  kEaseIn,     // slow start
  kEaseOut,    // slow end
  kEaseInOut,  // slow start and end (smoothstep)
  kConstant,   // holds the start value until the segment ends
};

/// Eased progress for `t` (clamped to [0, 1]).
constexpr float ApplyEase(Ease ease, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (ease) {
    case Ease::kLinear:
      return t;
    case Ease::kEaseIn:
      return t * t;
    case Ease::kEaseOut:
      return t * (2 - t);
    case Ease::kEaseInOut:
      return t * t * (3 - 2 * t);
    case Ease::kConstant:
      return t < 1 ? 0.0f : 1.0f;
  }
  return t;
}

}  // namespace engine
