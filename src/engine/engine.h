#pragma once
// The engine: owns time, the random generator, routines, scenes, resources and
// the application services, and runs one frame in a fixed order. Platform
// pieces (input, physics, drawing, network polling) plug in as systems.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "engine/screen_area.h"
#include "engine/time.h"

namespace engine {

class Engine;

/// A part of the platform that takes its turn in the frame. A system
/// overrides the turns it takes; the base's empty turn, called once, tells
/// the engine to skip that turn of this system from then on, so an override
/// never calls the base's PollEvents, FixedStep or Render.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Frame step 1: turn pending device events into calls on behaviours.
  virtual void PollEvents(Engine& /*engine*/) { skipped_ |= kSkipsPollEvents; }
  /// Frame step 2, once per fixed step after FixedUpdate: advance the
  /// simulation by `dt` and deliver what it reported.
  virtual void FixedStep(Engine& /*engine*/, float /*dt*/) { skipped_ |= kSkipsFixedStep; }
  /// Frame step 5, after LateUpdate: draw and present.
  virtual void Render(Engine& /*engine*/) { skipped_ |= kSkipsRender; }
  /// Before the active scene is torn down for another.
  virtual void OnSceneUnloading(Engine& /*engine*/, Scene& /*scene*/) {}

 private:
  friend class Engine;
  enum : uint8_t { kSkipsPollEvents = 1, kSkipsFixedStep = 2, kSkipsRender = 4 };
  uint8_t skipped_ = 0;
};

struct EngineOptions {
  uint64_t seed = 1;
  std::string assetRoot;
  std::string dataPath;
  bool headless = true;
  /// Not owned; defaults to the system clocks.
  FrameClock* frameClock = nullptr;
  WallClock* wallClock = nullptr;
};

class Engine {
 public:
  explicit Engine(const EngineOptions& options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time time;
  Random random;
  Application app;
  Resources resources;
  RoutineScheduler routines{time};
  SceneManager scenes{*this};
  /// The canvas on this screen: its height and safe area, kept by the
  /// renderer and the platform.
  ScreenArea screen;

  FrameClock& frameClock() { return *frameClock_; }
  WallClock& wallClock() { return *wallClock_; }
  void SetWallClock(WallClock* clock);
  void SetFrameClock(FrameClock* clock);

  /// Adds a system (not owned); systems take their turns in the order added.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  /// The first system that is a T, or nullptr. Asked every frame (input
  /// asks for the renderer, behaviours for the input), so the answer for each
  /// T is kept until the systems change.
  template <typename T>
  T* GetSystem() const {
    static const size_t slot = NextSystemSlot();
    if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1);
    FoundSystem& found = foundSystems_[slot];
    if (!found.known) {
      found.system = nullptr;
      for (EngineSystem* s : systems_) {
        if (auto* t = dynamic_cast<T*>(s)) {
          found.system = t;
          break;
        }
      }
      found.known = true;
    }
    return static_cast<T*>(found.system);
  }
  const std::vector<EngineSystem*>& systems() const { return systems_; }

  /// Runs one frame that lasted `unscaledSeconds` of real time:
  ///  1. events  2. fixed steps (FixedUpdate, then each system's FixedStep)
  ///  3. Start, then Update  4. routines  5. LateUpdate, then drawing
  ///  6. destruction, then a pending scene load.
  void RunFrame(double unscaledSeconds);
  /// Runs one frame timed by the frame clock.
  void RunFrameFromClock();
  bool inFrame() const { return inFrame_; }

  /// Delivers a focus change to every active behaviour (OnApplicationPause).
  void BroadcastApplicationPause(bool paused);

 private:
  /// Each system type asked for by GetSystem has a slot of its own.
  static size_t NextSystemSlot();
  struct FoundSystem {
    bool known = false;
    void* system = nullptr;  // a T* of the slot's type
  };

  std::vector<EngineSystem*> systems_;
  mutable std::vector<FoundSystem> foundSystems_;
  std::unique_ptr<SystemFrameClock> systemFrameClock_;
  std::unique_ptr<SystemWallClock> systemWallClock_;
  FrameClock* frameClock_ = nullptr;
  WallClock* wallClock_ = nullptr;
  double fixedAccumulator_ = 0;
  double lastClock_ = -1;
  bool inFrame_ = false;
};

}  // namespace engine
