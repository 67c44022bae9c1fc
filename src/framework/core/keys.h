#pragma once
// Key presses as the framework's behaviours ask for them.

namespace engine {
class Engine;
}

namespace framework {

/// `key` (an engine::Key code) went down this frame. False without an input
/// system (headless runs that inject no keys).
bool KeyDown(engine::Engine& engine, int key);
/// The back key (Escape, or the phone's back key) went down this frame.
bool BackKeyDown(engine::Engine& engine);

}  // namespace framework
