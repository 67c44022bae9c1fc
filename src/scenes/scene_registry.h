#pragma once
// The game's scenes in build order: "Splash" at index 0, "Main" at index 1,
// then the development gallery.
namespace engine {
class Engine;
}

namespace scenes {

class GameServices;

/// Registers every scene of the game with `engine`; `services` must outlive
/// them.
void RegisterGameScenes(engine::Engine& engine, GameServices& services);

}  // namespace scenes
