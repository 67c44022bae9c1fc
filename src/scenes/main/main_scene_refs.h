#pragma once
// The objects of the loaded Main scene that tools outside the game reach: the
// autoplay bot presses the buttons a player would press and reads the world it
// plays in, the run report reads the controller. Filled by the scene builder.
#include "scenes/main/shop_scene_refs.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine
class MainController;
class Protection;
class MyPlayer;
class ProtectionController;

namespace scenes {

struct MainSceneRefs {
  MainController* controller = nullptr;
  /// Home frame: starts a Classic run (LoadAndStartClassic) / a Challenge run (LoadChallenge).
  engine::Button* playClassicButton = nullptr;
  engine::Button* playChallengeButton = nullptr;
  /// Challenge result dialog and HUD.
  engine::Button* challengeNextButton = nullptr;
  engine::Button* challengeReplayButton = nullptr;
  engine::Button* challengeHomeButton = nullptr;
  /// Closes the all-challenges-completed frame.
  engine::Button* allCompletedHomeButton = nullptr;
  /// The canvas element the shield is dragged on (carries ProtectionController).
  ProtectionController* dragArea = nullptr;
  Protection* protection = nullptr;
  MyPlayer* player = nullptr;
  /// Parent of the obstacle groups (world position (0, -9.6)).
  engine::Transform* spawnRegion = nullptr;
  /// The character shop and its star store.
  ShopSceneRefs shop;
  WalletSceneRefs wallet;
};

/// The refs of the Main scene while it is loaded, else nullptr.
const MainSceneRefs* CurrentMainSceneRefs();

}  // namespace scenes
