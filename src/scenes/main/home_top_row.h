#pragma once
// The home frame stays up behind a Classic run's game over, and so does the
// run's HUD, whose top bar takes the same row as the home's switches, the
// settings button and the star balance. While the game is over the run's
// bar keeps that row (its pause toggle still resumes a game over frozen by
// a focus change, and it has a menu and the balance of its own); the home's
// row comes back with the home screen.
#include "engine/behaviour.h"

namespace engine {
class GameObject;
}

namespace scenes {

class HomeTopRow : public engine::Behaviour {
 public:
  /// The home's top row.
  engine::GameObject* row = nullptr;

  void LateUpdate() override;
};

}  // namespace scenes
