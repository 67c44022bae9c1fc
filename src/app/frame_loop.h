#pragma once
// The two ways the program drives the engine's frames.
#include <functional>
#include <string>

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace app {

struct LoopOptions {
  /// 0: until the window closes or the game quits.
  int frames = 0;
  std::string screenshot;
  int screenshotEvery = 0;
  std::string screenshotDir;
  /// Called after each frame with its number from 0 (development hooks).
  std::function<void(int frame)> afterFrame;
  /// Called after each frame with the real time the frame took to simulate
  /// and draw (screenshots and the frame limiter's wait not included).
  std::function<void(double seconds)> frameCost;
};

/// Window run: frames timed by the engine's frame clock, aiming at the
/// target frame rate (vsync, or a limiter when vsync is off). Returns false
/// when a screenshot could not be written.
bool RunWindowLoop(engine::Engine& engine, engine::Renderer& renderer, const LoopOptions& options);
/// Headless run: fixed 1/60 s frames as fast as possible. Returns false when
/// a screenshot could not be written.
bool RunHeadlessLoop(engine::Engine& engine, engine::Renderer& renderer,
                     const LoopOptions& options);

}  // namespace app
