#pragma once
// The game controller: owner of the run. For now it holds the process-wide
// game state every per-frame mover reads, and the region obstacle groups are
// placed in.
#include "engine/behaviour.h"

namespace engine {
class Transform;
}

class MainController : public engine::Behaviour {
 public:
  enum class GameState {
    START = 0,
    LOADED,
    PLAYING,
    GAME_OVER,
    COMPLETED,
    GUIDE,
    SHOP,
    PAUSED,
    ROCKETSTART,
  };

  static GameState gameState;
  /// The state before the last change.
  static GameState lastState;

  static bool IsPlaying() { return gameState == GameState::PLAYING; }
  static bool IsLoaded() { return gameState == GameState::LOADED; }
  /// Records the current state as `lastState`, then enters `state`.
  static void SetState(GameState state);

  /// The controller of the loaded game scene; the last one created wins.
  static MainController* instance;

  /// Parent of the placed obstacle groups and of the obstacles that left them.
  engine::Transform* spawnRegion = nullptr;

  void Awake() override;
  void OnDestroy() override;
};
