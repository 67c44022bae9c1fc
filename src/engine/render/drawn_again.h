#pragma once
// When a copy of a picture made for one drawn size pays for itself.
#include <cstdint>

namespace engine {

/// Frames within which a size must come back to be worth a copy of its own:
/// an animation's frames come round again well within it; a piece growing
/// in never draws the same size twice.
constexpr int64_t kDrawnAgainFrames = 30;

/// Notes a draw at `frame` of something last drawn at `lastFrame` (`seen`
/// false: never before), counting in `times` the draws in a row that came
/// back in time. True once a copy is worth making.
inline bool DrawnAgainSoon(bool seen, int64_t lastFrame, int64_t frame, int& times) {
  times = seen && frame - lastFrame <= kDrawnAgainFrames ? times + 1 : 1;
  return times >= 2;
}

}  // namespace engine
