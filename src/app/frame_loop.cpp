#include "app/frame_loop.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/log.h"
#include "engine/render/renderer.h"

namespace app {

namespace {

std::string FramePath(const std::string& dir, int frame) {
  return (std::filesystem::path(dir) / fmt::format("frame_{:06d}.png", frame)).string();
}

bool PeriodicShot(engine::Renderer& renderer, const LoopOptions& o, int frame) {
  if (o.screenshotEvery <= 0 || (frame + 1) % o.screenshotEvery != 0) return true;
  return renderer.SaveScreenshot(FramePath(o.screenshotDir, frame + 1));
}

}  // namespace

bool RunWindowLoop(engine::Engine& engine, engine::Renderer& renderer, const LoopOptions& o) {
  int frame = 0;
  bool shotsOk = true;
  // Never more frames than the display shows, nor than the game aims at.
  const int aim = engine.time.targetFrameRate > 0 ? engine.time.targetFrameRate : 60;
  const double period = 1.0 / std::min(aim, renderer.displayRefreshHz());
  double deadline = engine.frameClock().NowSeconds();
  while (!engine.app.quitRequested() && (o.frames == 0 || frame < o.frames)) {
    double start = engine.frameClock().NowSeconds();
    engine.RunFrameFromClock();
    if (o.frameCost) o.frameCost(engine.frameClock().NowSeconds() - start);
    if (o.afterFrame) o.afterFrame(frame);
    shotsOk = PeriodicShot(renderer, o, frame) && shotsOk;
    ++frame;
    // Wait out the rest of the frame when presenting returned early (no
    // vsync, or a driver that claims it and does not wait), so the game never
    // spins a core at hundreds of frames per second. The frames keep to a
    // steady beat: each waits for its own deadline, one period after the
    // last, not a period after whenever the last one ended. With working
    // vsync the frame has already taken its full time and nothing is added.
    double now = engine.frameClock().NowSeconds();
    deadline = std::max(deadline + period, now - period);
    if (deadline - now > 0.0005) {
      std::this_thread::sleep_for(std::chrono::duration<double>(deadline - now));
    }
  }
  if (!o.screenshot.empty()) shotsOk = renderer.SaveScreenshot(o.screenshot) && shotsOk;
  return shotsOk;
}

bool RunHeadlessLoop(engine::Engine& engine, engine::Renderer& renderer, const LoopOptions& o) {
  bool ok = true;
  for (int frame = 0; frame < o.frames && !engine.app.quitRequested(); ++frame) {
    double start = engine.frameClock().NowSeconds();
    engine.RunFrame(engine::kHeadlessFrameSeconds);
    if (o.frameCost) o.frameCost(engine.frameClock().NowSeconds() - start);
    if (o.afterFrame) o.afterFrame(frame);
    ok = PeriodicShot(renderer, o, frame) && ok;
  }
  if (!o.screenshot.empty()) ok = renderer.SaveScreenshot(o.screenshot) && ok;
  return ok;
}

}  // namespace app
