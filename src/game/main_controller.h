#pragma once
// The game controller: the one owner of a run. It keeps the process-wide game
// state, starts, ends, resets and continues runs, shows the frames that belong
// to each state, owns the three recycled track tiles and places the obstacle
// groups on them.
//
// Its members are defined in files by concern: main_controller.cpp (states,
// the controller's life and the interface shown for each state),
// main_controller_runs.cpp (runs and continues), main_controller_track.cpp
// (the track tiles and the groups placed on them) and
// main_controller_back_key.cpp; the art kept ready while a run ends is
// ArtPrefetch's.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/audio/music.h"
#include "game/art_prefetch.h"

namespace engine {
class Transform;
class AudioSource;
class Animator;
class Image;
class Renderer;
}  // namespace engine

class BackItem;
class ContinueFrame;
class ChallengeController;
class ClassicController;
class MyPlayer;
class Protection;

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

  /// Delays of the run's deferred steps, in game seconds.
  static constexpr float kRestartDelay = 1.5f;
  static constexpr float kContinueOfferRetryDelay = 3.0f;
  static constexpr float kSplashSeconds = 1.0f;
  /// Two back presses closer than this quit the game.
  static constexpr double kBackQuitWindowMs = 3000.0;
  /// Interface units of track per local unit of the obstacle region.
  static constexpr float kTrackUnitsPerRegionUnit = 100.0f;
  /// Track length of one level (two tiles).
  static constexpr float kLevelLength = 2500.0f;

  static GameState gameState;
  /// The state before the last change made through SetState or SetNewState.
  static GameState lastState;
  /// Raised by SetState with the new state: states that last less than a
  /// frame (a last challenge level goes COMPLETED -> PAUSED at once) are
  /// seen by observers that only look between frames.
  static engine::Event<GameState> onStateChanged;
  /// The controller of the loaded game scene; the last one created wins.
  static MainController* instance;

  static bool IsPlaying() { return gameState == GameState::PLAYING; }
  static bool IsLoaded() { return gameState == GameState::LOADED; }
  static bool IsClassicMode();
  /// Records the current state as `lastState`, then enters `state`.
  static void SetState(GameState state);
  static std::string_view StateName(GameState state);

  // Scene references (set by the scene builder; never created here).
  engine::GameObject* startFrame = nullptr;
  engine::GameObject* guideFrame = nullptr;
  engine::GameObject* shopFrame = nullptr;
  engine::GameObject* gameTitle = nullptr;
  Protection* protection = nullptr;
  ChallengeController* challengeController = nullptr;
  ClassicController* classicController = nullptr;
  MyPlayer* player = nullptr;
  ContinueFrame* continueFrame = nullptr;
  Music::Type music = Music::Type::MainMusic;
  engine::GameObject* splash = nullptr;
  engine::AudioSource* _source = nullptr;
  engine::GameObject* _fireRocket = nullptr;
  engine::GameObject* _challengeComplited = nullptr;
  engine::Animator* flash = nullptr;
  /// Parent of the tiles; its parent's rectangle is the screen.
  engine::Transform* backRegion = nullptr;
  /// Parent of the placed obstacle groups and of the obstacles that left them.
  engine::Transform* spawnRegion = nullptr;
  /// Builds one tile (an object with a RectTransform, an Image and a BackItem).
  engine::Template backPrefab;
  /// The obstacle group templates; entry i is group i + 1 of the challenge table.
  std::vector<engine::Template> obstaclePrefabs;
  /// Answers whether a verified connection is up. Unbound means offline: a
  /// fatal hit then ends the run without a continue offer.
  std::function<bool()> hasVerifiedConnection;
  /// Answers whether the secondary ad network reports itself initialised.
  /// Unbound means it does not.
  std::function<bool()> isSecondaryAdsInitialized;
  /// The pause that follows the dialogs (subscribed by the scene builder),
  /// ended with the controller.
  engine::Connection dialogsOpened;
  engine::Connection dialogsClosed;

  // Track state.
  std::vector<BackItem*> backs;
  BackItem* lastBack = nullptr;
  int colorIndex = 0;
  int backCount = 0;
  bool newLevel = false;

  // Run counters.
  int spawnLevel = 1;
  int passedLevel = 0;
  int currentLevel = 0;
  int savedObstacleIndex = 0;
  int lastObstacleIndex = 0;
  double lastTime = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // State.
  void SetNewState();
  void IsPauseGame();
  void Pause(bool isPause);
  void UpdateUI();

  // Interface operations.
  void HomeBtnClick(bool reset);
  void ShowGuide();
  void ShowShop();
  void PauseGame(bool isPause);
  void PlayMusic(bool isPlay);
  void RateGameClick();
  void ShowLeaderboard();
  void CollideWithObstacle();

  // Runs.
  void StartGame();
  void LoadAndStartClassic();
  void StartClassic(bool delay);
  void StartChallenges(bool delay);
  void LoadChallenge();
  void LoadRestartChallenge();
  void CheckAndShowContinue();
  void GameOver(bool delay);
  void GameOverContinue(bool isContinue);
  void StartContinueGame();
  void ContinueLastGame();
  void ResetGame();

  // Track.
  void SetupBackground();
  BackItem* SpawnNewBackground(engine::Vec2 position);
  void MoveBackgroundToTop(BackItem* back);
  void ResetBackground(int startLevel);
  void OnNewLevel();
  void OnPassLevel();

  // Obstacles.
  void SpawnNewObstacle(int index, engine::Vec2 localPos);
  void ClearObstacle();
  void SlowObstacle();
  /// Rebuilds `obstaclePrefabs` from the "GroupObstacles" folder. A catalogue
  /// that fails to load is logged and the current one is kept.
  bool LoadAllObstacles();

 private:
  engine::Routine HideSplash();
  void CloseLastRun();
  void ChallengeLoad();
  /// Places a group on the first tile of level 1.
  void SpawnFirstGroup(int index);
  /// Tiles a screen of `screenHeight` needs so that, whenever a tile is
  /// recycled, the others still reach above the top edge: three up to 9:16
  /// and a little taller, more on a taller screen.
  static size_t TilesFor(float screenHeight);
  /// Adds tiles up to TilesFor the screen (never fewer than there are).
  void AddTilesForScreen();
  /// Adds a tile when the window has grown taller than the tiles reach.
  void GrowTrackToScreen();
  /// A run starts: the tiles beyond the first three are dressed as the
  /// track's next levels, just as the first three would be when recycled.
  void DressTilesAbove();
  int RandomObstacleIndex();
  void BackKey();
  /// Keeps the art a restart shows at once ready (see Update).
  void KeepRestartArtReady();
  engine::Vec2 ScreenSize() const;
  /// The tile whose new-level report is being handled.
  BackItem* enteringBack_ = nullptr;
  ArtPrefetch artPrefetch_;
};
