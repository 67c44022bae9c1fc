/*
 * Advances the game frame by frame: a clock reading becomes a duration, which is clamped, added to
 * the shared time and carried through systems, scene and routines in a fixed order. Clocks and
 * systems handed in are held by plain pointer, so they must outlive their use here.
 */
#include "engine/engine.h"

#include <algorithm>
#include <atomic>

namespace engine {

Engine::Engine(const EngineOptions& options)
    : random(options.seed),
      resources(options.assetRoot.empty() ? NIMBORA_DEFAULT_ASSET_DIR : options.assetRoot) {
  systemFrameClock_ = std::make_unique<SystemFrameClock>();
  systemWallClock_ = std::make_unique<SystemWallClock>();
  frameClock_ = options.frameClock ? options.frameClock : systemFrameClock_.get();
  wallClock_ = options.wallClock ? options.wallClock : systemWallClock_.get();
  app.SetPersistentDataPath(options.dataPath);
  app.SetHeadless(options.headless);
}

Engine::~Engine() {
  // Done in the body, while the engine's members still exist for hooks that reach them during the
  // unload.
  scenes.UnloadActive();
}

void Engine::SetWallClock(WallClock* clock) {
  wallClock_ = clock ? clock : systemWallClock_.get();
}

void Engine::SetFrameClock(FrameClock* clock) {
  frameClock_ = clock ? clock : systemFrameClock_.get();
  // Readings of two clocks may have different origins, so the next frame takes the 1/60 s default
  // instead of a difference.
  lastClock_ = -1;
}

size_t Engine::NextSystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Engine::AddSystem(EngineSystem* system) {
  systems_.push_back(system);
  foundSystems_.clear();
}

void Engine::RemoveSystem(EngineSystem* system) {
  std::erase(systems_, system);
  foundSystems_.clear();
}

void Engine::RunFrameFromClock() {
  double now = frameClock_->NowSeconds();
  double dt = lastClock_ < 0 ? 1.0 / 60.0 : now - lastClock_;
  lastClock_ = now;
  RunFrame(dt);
}

void Engine::BroadcastApplicationPause(bool paused) {
  if (Scene* s = scenes.activeScene()) s->BroadcastApplicationPause(paused);
}

void Engine::RunFrame(double unscaledSeconds) {
  inFrame_ = true;
  // Numbered from 1 at its start, so a wait begun between frames (in a scene
  // built by a load, say) and one begun inside a frame both resume on the next.
  ++time.frameCount;
  // A long stall is cut to kMaxFrameTime, which limits the fixed steps owed; a clock that went
  // backwards gives 0.
  double dt = std::clamp(unscaledSeconds, 0.0, Time::kMaxFrameTime);
  time.unscaledDeltaTime = static_cast<float>(dt);
  time.deltaTime = static_cast<float>(dt * time.timeScale);
  time.unscaledTime += dt;
  time.time += dt * time.timeScale;

  // 1. Events.
  for (EngineSystem* s : systems_) {
    if (!(s->skipped_ & EngineSystem::kSkipsPollEvents)) s->PollEvents(*this);
  }

  // 2. Fixed steps, as many as the scaled time owes.
  Scene* scene = scenes.activeScene();
  if (scene) scene->RunStart();
  fixedAccumulator_ += dt * time.timeScale;
  float frameDelta = time.deltaTime;
  // With steps of 0.02 and 0.05 owed, two steps run and 0.01 stays for the next frame. The 1e-9
  // lets a sum that rounding left just short still count as a full step. fixedDeltaTime must be
  // above zero or the loop would not end.
  while (fixedAccumulator_ + 1e-9 >= time.fixedDeltaTime) {
    fixedAccumulator_ -= time.fixedDeltaTime;
    time.deltaTime = time.fixedDeltaTime;
    if ((scene = scenes.activeScene())) scene->RunFixedUpdate();
    for (EngineSystem* s : systems_) {
      if (!(s->skipped_ & EngineSystem::kSkipsFixedStep)) s->FixedStep(*this, time.fixedDeltaTime);
    }
  }
  // The steps overwrote deltaTime with their own length; Update, routines and LateUpdate need the
  // frame's.
  time.deltaTime = frameDelta;

  // 3. Start, then Update.
  if ((scene = scenes.activeScene())) {
    scene->RunStart();
    scene->RunUpdate();
  }

  // 4. Routines whose wait is over.
  routines.ResumeReady();

  // 5. LateUpdate, then drawing.
  if ((scene = scenes.activeScene())) scene->RunLateUpdate();
  for (EngineSystem* s : systems_) {
    if (!(s->skipped_ & EngineSystem::kSkipsRender)) s->Render(*this);
  }

  // 6. Destruction, then a scene change.
  if ((scene = scenes.activeScene())) scene->FlushDestroyed();
  inFrame_ = false;
  // Comes last, so every phase above has finished with the scene before a pending change is
  // applied.
  scenes.ApplyPending();
}

}  // namespace engine
