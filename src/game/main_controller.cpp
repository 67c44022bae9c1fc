// The game controller's states, its life in the scene and the interface
// it shows for each state.
#include "game/main_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/animation/animator.h"
#include "engine/render/renderer.h"
#include "framework/audio/sound.h"
#include "framework/utils/cutils.h"
#include "game/main_controller_shared.h"
#include "game/vantorel_utils.h"
#include "player/my_player.h"
#include "screens/challenge_controller.h"
#include "screens/classic_controller.h"
#include "screens/continue_frame.h"
#include "screens/leaderbord.h"
#include "track/back_item.h"

using Vantorel::Utils;
using namespace main_controller_detail;

// These statics outlive a single controller: Awake and OnDestroy leave the state and its listeners
// as they are, so a newly loaded scene starts from whatever was set last.
MainController::GameState MainController::gameState = MainController::GameState::START;
MainController::GameState MainController::lastState = MainController::GameState::START;
engine::Event<MainController::GameState> MainController::onStateChanged;
MainController* MainController::instance = nullptr;

bool MainController::IsClassicMode() {
  return Utils::GetGameMode() == Utils::CLASSIC_MODE;
}

// Both statics are written before the event is raised, so a listener already reads the new state.
// Entering the same state twice overwrites the return point: PLAYING, GUIDE, GUIDE leaves
// lastState at GUIDE. Code that assigns gameState directly skips both the record and the event.
void MainController::SetState(GameState state) {
  lastState = gameState;
  gameState = state;
  if (onStateChanged.hasListeners()) onStateChanged.Invoke(state);
}

std::string_view MainController::StateName(GameState state) {
  switch (state) {
    case GameState::START:
      return "START";
    case GameState::LOADED:
      return "LOADED";
    case GameState::PLAYING:
      return "PLAYING";
    case GameState::GAME_OVER:
      return "GAME_OVER";
    case GameState::COMPLETED:
      return "COMPLETED";
    case GameState::GUIDE:
      return "GUIDE";
    case GameState::SHOP:
      return "SHOP";
    case GameState::PAUSED:
      return "PAUSED";
    case GameState::ROCKETSTART:
      return "ROCKETSTART";
  }
  // Reached only by a value outside the enumeration. Without a default case, compilers can warn
  // when a new state has no name here.
  return "?";
}

// ---- Life of the controller ------------------------------------------------

void MainController::Awake() {
  instance = this;
  engine().time.targetFrameRate = 60;
}

void MainController::Start() {
  SetActive(splash, true);
  // Pointers from an earlier set-up must be gone before the tiles are built, because other methods
  // take the first entry as the home tile.
  backs.clear();
  SetupBackground();
  if (Music::instance) Music::instance->Play(music);
  StartRoutine(HideSplash());
}

engine::Routine MainController::HideSplash() {
  co_await engine::Wait(kSplashSeconds);
  SetActive(splash, false);
}

void MainController::OnDestroy() {
  // A newer controller may already have replaced this one, and clearing without the test would
  // unregister it.
  if (instance == this) instance = nullptr;
}

void MainController::Update() {
  BackKey();
  GrowTrackToScreen();
  // PAUSED is also entered by ordinary pauses, so the running countdown of the offer is what tells
  // that a restart may be near.
  const bool offering =
      gameState == GameState::PAUSED && continueFrame && continueFrame->timeRunning;
  if (offering || gameState == GameState::GAME_OVER || gameState == GameState::COMPLETED) {
    KeepRestartArtReady();
  } else if (gameState == GameState::PLAYING && !IsClassicMode() && challengeController) {
    auto* renderer = engine().GetSystem<engine::Renderer>();
    if (renderer) {
      // With no tiles built yet a null goes in, and the prefetch then skips the tile art.
      artPrefetch_.KeepChallengeEndReady(*renderer, backs.empty() ? nullptr : backs[0], startFrame,
                                         gameTitle, challengeController->levelCompleteFrame,
                                         challengeController->completedSprite,
                                         challengeController->completedSpriteBG);
    }
  }
}

void MainController::KeepRestartArtReady() {
  auto* renderer = engine().GetSystem<engine::Renderer>();
  if (!renderer) return;
  artPrefetch_.KeepRestartArtReady(*renderer, backs.empty() ? nullptr : backs[0], IsClassicMode(),
                                   startFrame,
                                   classicController ? classicController->gameOverTitle : nullptr);
}

// ---- State -----------------------------------------------------------------

void MainController::SetNewState() {
  // Going through SetState tells the listeners and records the state left, which the two direct
  // writes below do not.
  SetState(GameState::PAUSED);
}

// Sets the pause rather than asking about it. lastState keeps its older value, so a pause made
// here is not a step that HomeBtnClick can return to.
void MainController::IsPauseGame() {
  gameState = GameState::PAUSED;
}

// Lifting the pause enters PLAYING whatever state came before it, so it suits a pause taken during
// a run.
void MainController::Pause(bool isPause) {
  gameState = isPause ? GameState::PAUSED : GameState::PLAYING;
}

// Visibility is worked out afresh from the state and the stored mode, so callers must set both
// first. GAME_OVER in Classic shows the home screen, the score and the game-over plate; in
// Challenge it shows the progress and the dialog, and the home screen stays hidden.
void MainController::UpdateUI() {
  const GameState s = gameState;
  engine::Log::Debug("UpdateUI {}", StateName(s));
  const bool classic = IsClassicMode();
  const bool challenge = !classic;

  SetActive(startFrame, s == GameState::START || (s == GameState::GAME_OVER && classic));
  if (player) player->gameObject().SetActive(s != GameState::GUIDE && s != GameState::SHOP);
  SetActive(guideFrame, s == GameState::GUIDE);
  SetActive(shopFrame, s == GameState::SHOP);
  SetActive(gameTitle, s == GameState::START);
  // Both mode controllers are updated in either mode: the one not in use receives false
  // throughout, which hides what its last run left on screen.
  if (classicController) {
    classicController->ShowLevelAndScore(classic &&
                                         (s == GameState::PLAYING || s == GameState::GAME_OVER));
    classicController->ShowGameOver(classic && s == GameState::GAME_OVER);
  }
  if (challengeController) {
    challengeController->ShowHomeBtn(challenge && s != GameState::PLAYING &&
                                     s != GameState::GUIDE && s != GameState::SHOP);
    challengeController->ShowProgressLevel(
        challenge &&
        (s == GameState::PLAYING || s == GameState::LOADED || s == GameState::GAME_OVER));
    challengeController->ShowGuide(challenge && s == GameState::LOADED);
    challengeController->ShowDialog(challenge &&
                                    (s == GameState::COMPLETED || s == GameState::GAME_OVER));
  }
}

// ---- Interface operations --------------------------------------------------

void MainController::HomeBtnClick(bool reset) {
  // The mode is stored before the reset because the reset dresses the tiles for the stored mode,
  // and the home screen belongs to Classic.
  Utils::SetGameMode(Utils::CLASSIC_MODE);
  PlayButtonSound();
  if (reset) {
    ResetGame();
    SetState(GameState::START);
  } else {
    // Closes the guide or the shop by going back: START, then SHOP, returns to START, with SHOP
    // now recorded as lastState.
    SetState(lastState);
  }
  UpdateUI();
}

void MainController::ShowGuide() {
  PlayButtonSound();
  SetState(GameState::GUIDE);
  UpdateUI();
}

void MainController::ShowShop() {
  PlayButtonSound();
  SetState(GameState::SHOP);
  UpdateUI();
}

// Stops game time but leaves gameState alone. The deferred steps of a run count game seconds, so
// they wait too.
void MainController::PauseGame(bool isPause) {
  engine().time.timeScale = isPause ? 0.0f : 1.0f;
  // Pausing holds the music where it is and resuming carries it on; music
  // that was not playing (switched off, or stopped for an advert) stays off.
  if (_source) {
    if (isPause) {
      _source->Pause();
    } else {
      _source->UnPause();
    }
  }
}

// Stops or starts the track itself, where PauseGame holds it in place.
void MainController::PlayMusic(bool isPlay) {
  if (!Music::instance) return;
  if (isPlay) {
    Music::instance->Play(music);
  } else {
    Music::instance->Stop();
  }
}

void MainController::RateGameClick() {
  CUtils::RateGame();
}

void MainController::ShowLeaderboard() {
  if (!Leaderbord::Instance) {
    engine::Log::Error("ShowLeaderboard: no leaderboard in this scene");
    return;
  }
  Leaderbord::Instance->ShowScoresUI();
}

// Gives the feedback of a hit only; neither the state nor the run counters change here.
void MainController::CollideWithObstacle() {
  SlowObstacle();
  if (flash) flash->SetTrigger("show");
}
