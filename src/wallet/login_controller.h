#pragma once
// Shows a sign-in prompt on its screen whenever no valid wallet sign-in is
// stored, checked each time the screen is shown.
#include "engine/behaviour.h"

namespace engine {
class GameObject;
}

class LoginController : public engine::Behaviour {
 public:
  static LoginController* Instance;

  /// The prompt.
  engine::GameObject* _login = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  /// Hides the prompt.
  void SetLoginStatus();
};
