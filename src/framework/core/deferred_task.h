#pragma once
// Runs an action once after a delay of game time, as a routine of the owning
// behaviour: it holds while the time scale is 0, never runs inside the call
// that scheduled it, and dies with its owner (destroyed, deactivated or
// StopAllRoutines). The framework's dialogs, toasts and fades use it.
#include <functional>

namespace engine {
class Behaviour;
}

namespace framework {

/// Schedules `task` to run `delay` seconds of game time from now on `owner`.
/// A delay of 0 still runs on a later frame.
void RunLater(engine::Behaviour* owner, float delay, std::function<void()> task);

}  // namespace framework
