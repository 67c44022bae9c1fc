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
  /// Checks again once the whole scene is awake: at the scene's first
  /// showing the wallet client may wake after this screen.
  void Start() override;
  void OnDestroy() override;
  /// Hides the prompt.
  void SetLoginStatus();

 private:
  void ShowPromptIfSignedOut();
};
