#pragma once
// Frame timing as the frame loop publishes it. Scaled values stop when the
// time scale is 0 (pause); unscaled values keep running.
#include <cstdint>

namespace engine {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr double kMaxFrameTime = 1.0 / 3.0;

  /// Scaled seconds of this frame; inside FixedUpdate, the fixed step.
  float deltaTime = 0;
  /// Real seconds of this frame (capped at kMaxFrameTime).
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = kFixedDeltaTime;
  /// Multiplies frame time; 0 stops fixed steps, scaled movement and waits.
  float timeScale = 1;
  /// Scaled seconds since the engine started.
  double time = 0;
  /// Real seconds since the engine started.
  double unscaledTime = 0;
  /// The current frame's number (from 1) while a frame runs; between frames,
  /// the number of the last frame run.
  int64_t frameCount = 0;
  /// The frame rate the window loop aims at (-1: as fast as vsync allows).
  int targetFrameRate = -1;
};

}  // namespace engine
