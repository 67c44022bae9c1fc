#pragma once
// Runs an action once after a delay in game time, as a routine of a scene
// behaviour: the action waits while the time scale is 0 and never runs if its
// owner is destroyed or deactivated first (or stops all its routines).
#include <functional>

#include "engine/routine.h"

namespace engine {
class Behaviour;
}

class Timer {
 public:
  using Task = std::function<void()>;

  /// The owner of the last Schedule call.
  static engine::Behaviour* behaviour;

  /// Runs `task` once `delay` seconds of game time from now, on a later frame
  /// even when `delay` is 0. There is no handle: a pending task ends only with
  /// its owner's routines.
  static void Schedule(engine::Behaviour* owner, float delay, Task task);
  /// As Schedule, but the delay is real time that runs on while the time
  /// scale is 0 (menus, messages).
  static void ScheduleUnscaled(engine::Behaviour* owner, float delay, Task task);

 private:
  static engine::Routine DoTask(Task task, float delay);
  static engine::Routine DoTaskUnscaled(Task task, float delay);
};
