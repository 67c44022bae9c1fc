#pragma once
// The game's scenes in build order: "Main" at index 0, then the development
// gallery.
namespace engine {
class Engine;
}

namespace scenes {

class GameServices;

/// Registers every scene of the game with `engine`; `services` must outlive
/// them.
void RegisterGameScenes(engine::Engine& engine, GameServices& services);

}  // namespace scenes
