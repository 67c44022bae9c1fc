/*
 * Wraps each action in a coroutine that the owner runs; the two variants differ only in which
 * clock they await.
 */
#include "framework/core/timer.h"

#include "engine/behaviour.h"
#include "engine/log.h"

// Written after the owner check, so a rejected call leaves the earlier owner here.
engine::Behaviour* Timer::behaviour = nullptr;

void Timer::Schedule(engine::Behaviour* owner, float delay, Task task) {
  if (!owner) {
    engine::Log::Error("Timer::Schedule without an owner; the task is dropped");
    return;
  }
  behaviour = owner;
  owner->StartRoutine(DoTask(std::move(task), delay));
}

void Timer::ScheduleUnscaled(engine::Behaviour* owner, float delay, Task task) {
  if (!owner) {
    engine::Log::Error("Timer::ScheduleUnscaled without an owner; the task is dropped");
    return;
  }
  behaviour = owner;
  owner->StartRoutine(DoTaskUnscaled(std::move(task), delay));
}

engine::Routine Timer::DoTaskUnscaled(Task task, float delay) {
  co_await engine::WaitUnscaled(delay);
  // Calling an empty std::function would throw, so an empty task just ends the routine.
  if (task) task();
}

engine::Routine Timer::DoTask(Task task, float delay) {
  co_await engine::Wait(delay);
  if (task) task();
}
