#pragma once
// The splash screen: three seconds of its own panel (the rewards wallet and
// its two store buttons), then three seconds of the maker's logo, mascot and
// site link, while the game scene loads in the background. The game scene
// may finish loading at any time; it takes over only once the six seconds
// are up.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SceneLoad;
class Sprite;
}  // namespace engine

class LogoAnimationController : public engine::Behaviour {
 public:
  static constexpr float kPhaseSeconds = 3.0f;
  static constexpr const char* kGameScene = "Main";

  // Set by the scene.
  std::shared_ptr<engine::Sprite> bgSprite;
  engine::GameObject* bgSpriteText = nullptr;
  engine::GameObject* mascotImage = nullptr;
  engine::Image* logoImage = nullptr;
  engine::Image* bgImage = nullptr;
  engine::Button* _appleButton = nullptr;
  engine::Button* _googleButton = nullptr;
  engine::Button* _brackenLinkButton = nullptr;
  /// The maker's web site; empty makes the link do nothing.
  std::string _brackenURL;
  /// The wallet app's pages in Apple's and Google's app stores.
  std::string appleStoreUrl;
  std::string googleStoreUrl;

  /// The pending background load of the game scene.
  std::shared_ptr<engine::SceneLoad> _loadScene;

  void Start() override;

  void BrackenURL();
  /// 0: the wallet app in Apple's store, 1: in Google's; anything else
  /// does nothing.
  void OpenShop(int id);

 private:
  engine::Routine Splash();
  engine::Connection appleClick_;
  engine::Connection googleClick_;
  engine::Connection brackenClick_;
};
