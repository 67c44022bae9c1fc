#pragma once
// Steps the engine at a fixed 1/60 s per frame as fast as the machine allows:
// for tests, the bot and benchmarks. Stops early when the game asks to quit.
#include <functional>

namespace engine {

class Engine;

inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

/// Runs `frames` frames (fewer if the application quits). `afterFrame`, when
/// given, is called after each frame with its number from 0. Returns the
/// number of frames run.
int RunHeadlessFrames(Engine& engine, int frames,
                      const std::function<void(int frame)>& afterFrame = {});

/// Runs frames until `seconds` of real (unscaled) frame time have passed.
int RunHeadlessSeconds(Engine& engine, double seconds);

}  // namespace engine
