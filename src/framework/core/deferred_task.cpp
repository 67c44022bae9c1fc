/*
 * Hands the owner a coroutine that sleeps, then calls the action.
 */
#include "framework/core/deferred_task.h"

#include <utility>

#include "engine/behaviour.h"
#include "engine/routine.h"

namespace framework {
namespace {

// The action is taken by value, so the coroutine frame keeps it alive through the wait.
engine::Routine WaitThenRun(std::function<void()> task, float delay) {
  co_await engine::Wait(delay);
  if (task) task();
}

}  // namespace

void RunLater(engine::Behaviour* owner, float delay, std::function<void()> task) {
  owner->StartRoutine(WaitThenRun(std::move(task), delay));
}

}  // namespace framework
