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
class ContinueFrame;
namespace platform::ads {
class RewardBasedVideoAd;
class SecondaryAds;
}  // namespace platform::ads
class PauseController;
class LeaderboardScreen;
class LevelList;

namespace scenes {

struct MainSceneRefs {
  MainController* controller = nullptr;
  /// Home frame: starts a Classic run (LoadAndStartClassic) / a Challenge run (LoadChallenge).
  engine::Button* playClassicButton = nullptr;
  engine::Button* playChallengeButton = nullptr;
  /// Home frame: opens the settings dialog (HomeController SETTINGS).
  engine::Button* settingsButton = nullptr;
  /// Home frame: asks for the leaderboard (MainController::ShowLeaderboard).
  engine::Button* leaderboardButton = nullptr;
  /// The leaderboard screen the game services open.
  LeaderboardScreen* leaderboardScreen = nullptr;
  /// Challenge result dialog and HUD.
  engine::Button* challengeNextButton = nullptr;
  engine::Button* challengeReplayButton = nullptr;
  engine::Button* challengeHomeButton = nullptr;
  engine::Button* challengeShopButton = nullptr;
  /// The challenge level list (shown with the hint while a level waits).
  LevelList* levelList = nullptr;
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
  /// The continue offer and its controls.
  ContinueFrame* continueFrame = nullptr;
  engine::Button* continueWatchButton = nullptr;
  engine::Button* continueNoThanksButton = nullptr;
  engine::Button* continueRestartButton = nullptr;
  engine::Button* continueEndRunButton = nullptr;
  /// The full-screen house banner's close button and picture.
  engine::Button* bannerCloseButton = nullptr;
  engine::Button* bannerPictureButton = nullptr;
  /// The two ad networks (a video on screen is theirs).
  platform::ads::RewardBasedVideoAd* primaryAds = nullptr;
  platform::ads::SecondaryAds* secondaryAds = nullptr;
  /// The pause buttons of the Classic and Challenge HUDs, and the buttons
  /// beside them that open the pause dialog.
  PauseController* classicPause = nullptr;
  PauseController* challengePause = nullptr;
  engine::Button* classicMenuButton = nullptr;
  engine::Button* challengeMenuButton = nullptr;
};

/// The refs of the Main scene while it is loaded, else nullptr.
const MainSceneRefs* CurrentMainSceneRefs();

}  // namespace scenes
