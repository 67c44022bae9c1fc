/*
 * Feeds the engine a constant frame time, so results don't depend on machine speed.
 */
#include "engine/headless_loop.h"

#include <cmath>

#include "engine/engine.h"

namespace engine {

int RunHeadlessFrames(Engine& engine, int frames, const std::function<void(int)>& afterFrame) {
  int i = 0;
  for (; i < frames && !engine.app.quitRequested(); ++i) {
    engine.RunFrame(kHeadlessFrameSeconds);
    if (afterFrame) afterFrame(i);
  }
  return i;
}

int RunHeadlessSeconds(Engine& engine, double seconds) {
  // Rounds to the nearest whole frame: 0.02 s is 1.2 frames and runs 1.
  return RunHeadlessFrames(engine, static_cast<int>(std::llround(seconds / kHeadlessFrameSeconds)));
}

}  // namespace engine
