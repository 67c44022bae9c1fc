// The game controller's runs: starting Classic and Challenge runs, the end
// of a run, the continue offer and going on from the level where it ended.
#include <string>
#include <vector>

#include "adverts/ad_mod_controller.h"
#include "adverts/advert_counts.h"
#include "adverts/secondary_ads_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/transform.h"
#include "framework/audio/sound.h"
#include "framework/core/timer.h"
#include "framework/prefs/cprefs.h"
#include "game/main_controller.h"
#include "game/main_controller_shared.h"
#include "game/vantorel_utils.h"
#include "player/my_player.h"
#include "player/protection.h"
#include "screens/challenge_all_completed.h"
#include "screens/challenge_controller.h"
#include "screens/classic_controller.h"
#include "screens/continue_frame.h"
#include "track/back_item.h"
#include "track/const.h"

using Vantorel::Utils;
using namespace main_controller_detail;

namespace {

constexpr engine::Vec2 kShieldParkedPosition{0.0f, -4.2f};
constexpr float kEffectVolume = 1.0f;

void PlayEffect(Sound::Others effect) {
  if (Sound::instance) Sound::instance->Play(effect, kEffectVolume);
}

}  // namespace

// ---- Runs ------------------------------------------------------------------

void MainController::StartGame() {
  // Counters, tiles and groups are left untouched, so the run must already be set up, as
  // ChallengeLoad does before it enters LOADED.
  SetState(GameState::PLAYING);
  UpdateUI();
}

// Builds on the track as it stands: clearing old groups and putting spawnLevel back to 1 is the
// work of ResetGame, not of this method.
void MainController::LoadAndStartClassic() {
  currentLevel = 0;
  if (classicController) {
    classicController->UpdateLevel(0);
    classicController->InitClassic();
  }
  SpawnFirstGroup(RandomObstacleIndex());
  DressTilesAbove();
  Utils::SetGameMode(Utils::CLASSIC_MODE);
  // A reset made while Challenge was stored dressed the tiles without level
  // numbers; Classic shows the number on each level's first tile.
  for (BackItem* back : backs) back->EnableLevelText(back->isFirstBack);
  SetState(GameState::PLAYING);
  UpdateUI();
}

// Must run before the next run stores its mode, since the mode read here is that of the run that
// ended. Classic is reset at once; Challenge reports the level as not passed and is not reset.
void MainController::CloseLastRun() {
  if (IsClassicMode()) {
    PlayEffect(Sound::Others::Failed);
    ResetGame();
  } else if (challengeController) {
    challengeController->ShowLevelComplete(false);
  }
}

// The captured steps depend on their order: the old run is closed under its own mode, the new one
// then stores Classic and enters PLAYING, and the rocket starts last.
void MainController::StartClassic(bool delay) {
  Timer::Schedule(this, delay ? kRestartDelay : 0.0f, [this] {
    CloseLastRun();
    LoadAndStartClassic();
    if (protection) protection->StartRocket();
    engine::Log::Debug("StartClassic StartRocket()");
  });
}

void MainController::ChallengeLoad() {
  currentLevel = 0;
  if (!challengeController) {
    engine::Log::Error("Challenge load without a challenge controller");
    return;
  }
  challengeController->LoadChallenge();
  const std::vector<int>& list = challengeController->listObstacles;
  // Levels and groups count from 1, the list and the templates from 0. At spawnLevel 1 with a list
  // starting 4, entry 0 is read and template 3 is placed. A spawnLevel of 0 would wrap to a huge
  // index, which the bound check below catches.
  const size_t at = static_cast<size_t>(spawnLevel - 1);
  if (at < list.size()) {
    SpawnFirstGroup(list[at] - 1);
    DressTilesAbove();
  } else {
    engine::Log::Error("Challenge level has no group {}", spawnLevel);
  }
  Utils::SetGameMode(Utils::CHALLENGE_MODE);
  // The tiles were dressed by the reset before the mode changed; Challenge
  // shows no level numbers.
  for (BackItem* back : backs) back->EnableLevelText(false);
  // The run waits in LOADED, where UpdateUI shows the Challenge guide, until StartGame enters
  // PLAYING. The mode is stored above because UpdateUI reads it.
  SetState(GameState::LOADED);
  UpdateUI();
}

void MainController::LoadChallenge() {
  // Levels are stored counting from 0, so a value equal to the table size lies past the last one:
  // with 10 levels, a stored 10 shows the completion screen and loads no run.
  if (Utils::GetChallengeLevel() == static_cast<int>(Const::Levels.size())) {
    SetActive(_challengeComplited, true);
    if (ChallengeAllCompleted::Instance) ChallengeAllCompleted::Instance->ShowAllComplited(false);
    return;
  }
  PlayButtonSound();
  ChallengeLoad();
}

// Differs from LoadChallenge in leaving out the test for all levels being completed.
void MainController::LoadRestartChallenge() {
  PlayButtonSound();
  ChallengeLoad();
}

void MainController::StartChallenges(bool delay) {
  Timer::Schedule(this, delay ? kRestartDelay : 0.0f, [this] {
    CloseLastRun();
    ChallengeLoad();
  });
}

void MainController::CheckAndShowContinue() {
  // A direct write: listeners hear nothing yet, and lastState still holds what preceded the run's
  // last recorded change.
  gameState = GameState::PAUSED;
  if (IsClassicMode() && classicController) classicController->SetBestScore();

  // Calling an empty std::function throws, so the binding is tested first.
  const bool online = hasVerifiedConnection && hasVerifiedConnection();
  if (!online || !continueFrame) {
    engine::Log::Debug("CheckAndShowContinue: {}, so no continue offer",
                       online ? "the scene has no offer" : "no verified connection");
    // Without an offer the run must still end, through the player when there is one and directly
    // otherwise.
    if (player) {
      player->GameOver();
    } else {
      GameOver(true);
    }
    return;
  }
  // Initialisation is asked for again and the offer follows three game seconds later, whether or
  // not it has succeeded by then. The state is set to PAUSED again because it may have changed
  // during the wait.
  if (!isSecondaryAdsInitialized || !isSecondaryAdsInitialized()) {
    if (SecondaryAdsController::Instance) SecondaryAdsController::Instance->ReInitAds();
    if (AdModController::instance) AdModController::instance->Init();
    Timer::Schedule(this, kContinueOfferRetryDelay, [this] {
      gameState = GameState::PAUSED;
      if (continueFrame) continueFrame->ShowContinueFrame();
    });
    return;
  }
  if (SecondaryAdsController::Instance) SecondaryAdsController::Instance->CacheAds();
  if (continueFrame) continueFrame->ShowContinueFrame();
}

// Listeners learn of the end at once, while the reset and the interface wait for the timer, so the
// final scene stays visible for 1.5 seconds when delayed. The mode is read when the timer fires,
// not when it is set.
void MainController::GameOver(bool delay) {
  SetState(GameState::GAME_OVER);
  Timer::Schedule(this, delay ? kRestartDelay : 0.0f, [this] {
    if (IsClassicMode()) {
      PlayEffect(Sound::Others::Failed);
      ResetGame();
    } else if (challengeController) {
      challengeController->ShowLevelComplete(false);
    }
    UpdateUI();
  });
}

// Declining leads to the Classic home screen; accepting starts a new run in the current mode after
// the restart delay.
void MainController::GameOverContinue(bool isContinue) {
  if (!isContinue) {
    ResetGame();
    Utils::SetGameMode(Utils::CLASSIC_MODE);
    SetState(GameState::START);
    UpdateUI();
    return;
  }
  if (IsClassicMode()) {
    PlayEffect(Sound::Others::Failed);
    StartClassic(true);
    return;
  }
  Timer::Schedule(this, kRestartDelay, [this] {
    // The reset has to come first: it returns spawnLevel to 1, which ChallengeLoad uses to choose
    // the opening group.
    ResetGame();
    LoadRestartChallenge();
  });
}

// Tries three ways in order: a stored reward resumes the run where it stands, otherwise the offer
// screen takes over, and with neither a new run begins.
void MainController::StartContinueGame() {
  if (CPrefs::GetInt(ContinueFrame::kRewardedKey, 0) == 1) {
    // One advert may report its end twice; the run was continued once.
    if (gameState != GameState::PLAYING) ++AdvertCounts::Get().continuesGranted;
    if (protection && protection->rb)
      protection->rb->SetBodyType(engine::RigidbodyType2D::kDynamic);
    gameState = GameState::PLAYING;
    UpdateUI();
    PlayMusic(true);
    return;
  }
  if (continueFrame) {
    continueFrame->PlayGame();
    return;
  }
  engine::Log::Debug("StartContinueGame without a reward or an offer: starting a new run");
  ResetGame();
  if (IsClassicMode()) {
    StartClassic(false);
  } else {
    LoadRestartChallenge();
  }
}

void MainController::ContinueLastGame() {
  engine::Log::Debug("ContinueLastGame");
  // Before level 1 has begun (or after a restart made there) there is no
  // earlier level to go back past: restart level 1. Lower numbers would send
  // the counters below 1 and the next tile would look up group 0 of the list.
  if (currentLevel < 1) {
    engine::Log::Debug("ContinueLastGame before level 1: restarting level 1");
    currentLevel = 1;
  }
  ClearObstacle();
  // For a run that ended in level 3, the track is rebuilt from level 3 and the Challenge distance
  // starts at (3 - 1) * 2500 = 5000. The counters below then drop to 2, the levels already behind
  // the player, just as a new run begins level 1 with 0.
  ResetBackground(currentLevel);
  if (IsClassicMode()) {
    if (classicController) classicController->ResetTimeScore();
  } else if (challengeController) {
    challengeController->SetPassDelta(static_cast<float>(currentLevel - 1) * kLevelLength);
  }
  // The saved group is placed again instead of drawing a new one.
  SpawnFirstGroup(savedObstacleIndex);
  // Set before the tiles above are dressed, since they take the levels that follow, and before
  // currentLevel is lowered, since it needs the level being replayed.
  spawnLevel = currentLevel;
  DressTilesAbove();
  currentLevel = currentLevel - 1;
  passedLevel = currentLevel;
  SetState(GameState::PLAYING);
  UpdateUI();
  if (protection) protection->StartRocket();
}

// Leaves the mode, gameState and currentLevel to the callers; the loaders set currentLevel to 0
// themselves.
void MainController::ResetGame() {
  ClearObstacle();
  if (protection) {
    protection->transform().SetLocalPosition(kShieldParkedPosition);
    // Parked in the rocket, it must not keep the speed the last run gave it.
    protection->RemoveVelocity();
    if (protection->collider) protection->collider->SetEnabled(false);
  }
  SetActive(_fireRocket, false);
  ResetBackground(1);
  if (player) player->Reset();
  spawnLevel = 1;
  passedLevel = 0;
}
