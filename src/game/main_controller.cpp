#include "game/main_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "adverts/ad_mod_controller.h"
#include "adverts/advert_counts.h"
#include "adverts/secondary_ads_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animator.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "framework/audio/sound.h"
#include "framework/core/keys.h"
#include "framework/core/timer.h"
#include "framework/prefs/cprefs.h"
#include "framework/toast/toast.h"
#include "framework/utils/cutils.h"
#include "game/vantorel_utils.h"
#include "player/my_player.h"
#include "player/protection.h"
#include "screens/challenge_all_completed.h"
#include "screens/challenge_controller.h"
#include "screens/classic_controller.h"
#include "screens/continue_frame.h"
#include "screens/leaderbord.h"
#include "track/back_item.h"
#include "track/const.h"
#include "track/obstacle_catalogue.h"
#include "track/obstacle_region.h"

using Vantorel::Utils;

MainController::GameState MainController::gameState = MainController::GameState::START;
MainController::GameState MainController::lastState = MainController::GameState::START;
engine::Event<MainController::GameState> MainController::onStateChanged;
MainController* MainController::instance = nullptr;

namespace {

constexpr int kHomeColor = 0;
constexpr int kHomeStrip = 11;
constexpr int kFirstLevelColor = 1;
constexpr int kSecondLevelColor = 2;
// Later levels draw their colour from 3 to 10.
constexpr int kRandomColorMin = 3;
constexpr int kRandomColorMaxExclusive = 11;
// Recycled tiles overlap the one below by this much.
constexpr float kTileOverlap = 10.0f;
// Base tiles; a taller screen gets more (MainController::TilesFor).
constexpr size_t kBaseTiles = 3;
constexpr engine::Vec2 kShieldParkedPosition{0.0f, -4.2f};
constexpr float kEffectVolume = 1.0f;

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void PlayButtonSound() {
  if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

void PlayEffect(Sound::Others effect) {
  if (Sound::instance) Sound::instance->Play(effect, kEffectVolume);
}

}  // namespace

bool MainController::IsClassicMode() {
  return Utils::GetGameMode() == Utils::CLASSIC_MODE;
}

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
  return "?";
}

// ---- Life of the controller ------------------------------------------------

void MainController::Awake() {
  instance = this;
  engine().time.targetFrameRate = 60;
}

void MainController::Start() {
  SetActive(splash, true);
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
  if (instance == this) instance = nullptr;
}

void MainController::Update() {
  BackKey();
  GrowTrackToScreen();
  const bool offering =
      gameState == GameState::PAUSED && continueFrame && continueFrame->timeRunning;
  if (offering || gameState == GameState::GAME_OVER || gameState == GameState::COMPLETED) {
    KeepRestartArtReady();
  }
}

namespace {

/// Whether `image` shows when `root`, an ancestor, is made active: what is
/// switched off under it (the title, shown on the first home screen only)
/// stays off.
bool ShownWith(const engine::Image& image, const engine::GameObject& root) {
  if (!image.enabled() || !image.sprite) return false;
  for (const engine::GameObject* o = &image.gameObject(); o && o != &root; o = o->parent()) {
    if (!o->activeSelf()) return false;
  }
  return true;
}

}  // namespace

void MainController::KeepRestartArtReady() {
  // A run ends on the track's home tiles and, in Classic, the home screen
  // with the game-over plate, all shown on one frame; the continue offer and
  // the result screen last longer than art nobody draws is kept. Made ahead
  // meanwhile, a picture a frame, that frame has nothing left to make.
  auto* renderer = engine().GetSystem<engine::Renderer>();
  if (!renderer) return;
  if (!backs.empty()) {
    backs[0]->KeepArtReady(*renderer, kHomeColor, kHomeStrip);
    backs[0]->KeepArtReady(*renderer, kFirstLevelColor, 0);
  }
  if (IsClassicMode()) {
    KeepImagesReady(*renderer, startFrame);
    if (classicController) KeepImagesReady(*renderer, classicController->gameOverTitle);
  }
}

void MainController::KeepImagesReady(engine::Renderer& renderer, engine::GameObject* root) {
  if (!root) return;
  homeImages_.clear();
  root->GetComponentsInChildren<engine::Image>(homeImages_, true);
  for (engine::Image* image : homeImages_) {
    if (ShownWith(*image, *root)) renderer.ShowSoon(image->sprite);
  }
}

void MainController::BackKey() {
  if (!framework::BackKeyDown(engine())) return;
  const double now = CUtils::GetCurrentTimeInMills();
  if (now - lastTime < kBackQuitWindowMs) {
    engine::Log::Debug("Back pressed twice: quitting");
    engine().app.Quit();
    return;
  }
  if (Toast::instance) Toast::instance->ShowMessage("Press back again to quit", 2.0f);
  lastTime = now;
}

// ---- State -----------------------------------------------------------------

void MainController::SetNewState() {
  SetState(GameState::PAUSED);
}

void MainController::IsPauseGame() {
  gameState = GameState::PAUSED;
}

void MainController::Pause(bool isPause) {
  gameState = isPause ? GameState::PAUSED : GameState::PLAYING;
}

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
  Utils::SetGameMode(Utils::CLASSIC_MODE);
  PlayButtonSound();
  if (reset) {
    ResetGame();
    SetState(GameState::START);
  } else {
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

void MainController::CollideWithObstacle() {
  SlowObstacle();
  if (flash) flash->SetTrigger("show");
}

// ---- Runs ------------------------------------------------------------------

void MainController::StartGame() {
  SetState(GameState::PLAYING);
  UpdateUI();
}

int MainController::RandomObstacleIndex() {
  return engine().random.Range(0, static_cast<int>(obstaclePrefabs.size()));
}

void MainController::SpawnFirstGroup(int index) {
  if (backs.size() < 2) {
    engine::Log::Error("No track to place the first obstacle group on");
    return;
  }
  const float y = backs[1]->anchoredY();
  SpawnNewObstacle(index, engine::Vec2{0.0f, y} / kTrackUnitsPerRegionUnit);
  backs[1]->obstacleIndex = index;
}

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

void MainController::CloseLastRun() {
  if (IsClassicMode()) {
    PlayEffect(Sound::Others::Failed);
    ResetGame();
  } else if (challengeController) {
    challengeController->ShowLevelComplete(false);
  }
}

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
  SetState(GameState::LOADED);
  UpdateUI();
}

void MainController::LoadChallenge() {
  if (Utils::GetChallengeLevel() == static_cast<int>(Const::Levels.size())) {
    SetActive(_challengeComplited, true);
    if (ChallengeAllCompleted::Instance) ChallengeAllCompleted::Instance->ShowAllComplited(false);
    return;
  }
  PlayButtonSound();
  ChallengeLoad();
}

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
  gameState = GameState::PAUSED;
  if (IsClassicMode() && classicController) classicController->SetBestScore();

  const bool online = hasVerifiedConnection && hasVerifiedConnection();
  if (!online || !continueFrame) {
    engine::Log::Debug("CheckAndShowContinue: {}, so no continue offer",
                       online ? "the scene has no offer" : "no verified connection");
    if (player) {
      player->GameOver();
    } else {
      GameOver(true);
    }
    return;
  }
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
    ResetGame();
    LoadRestartChallenge();
  });
}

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
  ResetBackground(currentLevel);
  if (IsClassicMode()) {
    if (classicController) classicController->ResetTimeScore();
  } else if (challengeController) {
    challengeController->SetPassDelta(static_cast<float>(currentLevel - 1) * kLevelLength);
  }
  SpawnFirstGroup(savedObstacleIndex);
  spawnLevel = currentLevel;
  DressTilesAbove();
  currentLevel = currentLevel - 1;
  passedLevel = currentLevel;
  SetState(GameState::PLAYING);
  UpdateUI();
  if (protection) protection->StartRocket();
}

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

// ---- Track -----------------------------------------------------------------

engine::Vec2 MainController::ScreenSize() const {
  engine::GameObject* screen = backRegion ? backRegion->gameObject().parent() : nullptr;
  auto* rect = screen ? screen->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return {engine::kCanvasWidth, engine::kCanvasHeight};
  return rect->size();
}

BackItem* MainController::SpawnNewBackground(engine::Vec2 position) {
  if (!backPrefab || !backRegion) {
    engine::Log::Error("SpawnNewBackground: no tile template or track region");
    return nullptr;
  }
  engine::GameObject* made = scene().Instantiate(backPrefab, &backRegion->gameObject());
  BackItem* back = made ? made->GetComponent<BackItem>() : nullptr;
  if (!back) {
    engine::Log::Error("SpawnNewBackground: the tile template has no BackItem");
    return nullptr;
  }
  back->SetAnchoredPosition(position.x, position.y);
  back->transform().SetLocalScale({1, 1});
  back->onNewLevel = [this, back] {
    enteringBack_ = back;
    OnNewLevel();
    enteringBack_ = nullptr;
  };
  back->onPassLevel = [this] { OnPassLevel(); };
  return back;
}

void MainController::SetupBackground() {
  BackItem* home = SpawnNewBackground({0, 0});
  if (!home) return;
  home->SetUp(kHomeColor, kHomeStrip, true, true, 0, true);
  backs.push_back(home);
  lastBack = home;
  const float screenHeight = ScreenSize().y;
  for (int i = 0; i < 2; ++i) {
    const float y = lastBack->anchoredY() + (i == 0 ? screenHeight : Const::BACK_HEIGHT);
    BackItem* back = SpawnNewBackground({0, y});
    if (!back) return;
    back->SetUp(kFirstLevelColor, 0, i == 0, false, 1, i == 0);
    backs.push_back(back);
    lastBack = back;
  }
  colorIndex = kFirstLevelColor;
  AddTilesForScreen();
}

size_t MainController::TilesFor(float screenHeight) {
  // The moment a tile passes kRecycleBelowY (a long frame's scroll lower
  // still), the rest of the stack must reach above the top edge with room
  // for a group to be placed unseen.
  constexpr float kLongFrameScroll = BackItem::kScrollSpeed / 3;
  constexpr float kRoomAbove = 100;
  const float reach = screenHeight - BackItem::kRecycleBelowY + kLongFrameScroll + kRoomAbove;
  const float perTile = static_cast<float>(Const::BACK_HEIGHT) - kTileOverlap;
  return std::max(kBaseTiles, static_cast<size_t>(std::ceil(reach / perTile)));
}

void MainController::AddTilesForScreen() {
  if (backs.size() < kBaseTiles) return;
  const size_t wanted = TilesFor(ScreenSize().y);
  while (backs.size() < wanted) {
    // Parked as a plain level tile above the stack until a run dresses it.
    BackItem* back =
        SpawnNewBackground({0, lastBack->anchoredY() + Const::BACK_HEIGHT - kTileOverlap});
    if (!back) return;
    back->SetUp(kFirstLevelColor, 0, false, false, 1, false);
    backs.push_back(back);
    lastBack = back;
  }
}

void MainController::GrowTrackToScreen() {
  // A window made taller: in a run the new tile joins the top of the track
  // as the next recycled one would; otherwise it waits above until a run
  // dresses it.
  if (backs.size() < kBaseTiles || backs.size() >= TilesFor(ScreenSize().y)) return;
  if (!IsPlaying()) {
    AddTilesForScreen();
    return;
  }
  BackItem* back = SpawnNewBackground({0, lastBack->anchoredY()});
  if (!back) return;
  backs.push_back(back);
  MoveBackgroundToTop(back);
  back->transform().SetAsLastSibling();
}

void MainController::DressTilesAbove() {
  if (backs.size() <= kBaseTiles) return;
  // Each takes its place on top of the one before, as a recycled tile would.
  lastBack = backs[kBaseTiles - 1];
  for (size_t i = kBaseTiles; i < backs.size(); ++i) {
    MoveBackgroundToTop(backs[i]);
    backs[i]->transform().SetAsLastSibling();
  }
}

void MainController::MoveBackgroundToTop(BackItem* back) {
  // Tiles scroll in their own updates, in no set order: measured from where
  // the top tile stands after this frame's scroll, the two stay exactly 1240
  // apart however long the frame was.
  back->SetAnchoredPosition(
      0, lastBack->anchoredYAfterThisFrame() + Const::BACK_HEIGHT - kTileOverlap);
  const int previous = colorIndex;
  lastBack = back;
  if (backCount == 0) {
    ++spawnLevel;
    newLevel = true;
    colorIndex = spawnLevel == 2 ? kSecondLevelColor
                                 : engine().random.Range(kRandomColorMin, kRandomColorMaxExclusive);
    int index = -1;
    back->obstacleIndex = -1;
    if (IsClassicMode()) {
      index = RandomObstacleIndex();
    } else if (challengeController) {
      const std::vector<int>& list = challengeController->listObstacles;
      if (spawnLevel >= 1 && spawnLevel <= static_cast<int>(list.size())) {
        index = list[static_cast<size_t>(spawnLevel - 1)] - 1;
      }
    }
    if (index >= 0) {
      SpawnNewObstacle(index, engine::Vec2{0.0f, back->anchoredY()} / kTrackUnitsPerRegionUnit);
      back->obstacleIndex = index;
    }
  } else {
    newLevel = false;
  }
  backCount = (backCount + 1) % 2;
  back->SetUp(colorIndex, previous, colorIndex != previous, false, spawnLevel, newLevel);
}

void MainController::ResetBackground(int startLevel) {
  if (backs.size() < 3) return;
  for (BackItem* back : backs) back->obstacleIndex = -1;
  backs[0]->SetAnchoredPosition(0, 0);
  backs[0]->SetUp(kHomeColor, kHomeStrip, true, true, 0, true);
  const float screenHeight = ScreenSize().y;
  for (size_t i = 0; i < 2; ++i) {
    BackItem* back = backs[i + 1];
    const float y = backs[i]->anchoredY() + (i == 0 ? screenHeight : Const::BACK_HEIGHT);
    back->SetAnchoredPosition(0, y);
    back->SetUp(kFirstLevelColor, 0, i == 0, false, startLevel, i == 0);
    back->transform().SetAsLastSibling();
    lastBack = back;
  }
  for (size_t i = kBaseTiles; i < backs.size(); ++i) {
    BackItem* back = backs[i];
    back->obstacleIndex = -1;
    back->SetAnchoredPosition(0, lastBack->anchoredY() + Const::BACK_HEIGHT - kTileOverlap);
    back->SetUp(kFirstLevelColor, 0, false, false, startLevel, false);
    back->transform().SetAsLastSibling();
    lastBack = back;
  }
  colorIndex = kFirstLevelColor;
  backCount = 0;
  AddTilesForScreen();
}

void MainController::OnNewLevel() {
  ++currentLevel;
  if (IsClassicMode()) {
    if (classicController) classicController->UpdateLevel(currentLevel);
  } else if (challengeController) {
    challengeController->UpdateNewLevel(lastBack,
                                        static_cast<float>(currentLevel - 1) * kLevelLength);
  }
  // Remember the group of the level just entered, for a restart of it. The
  // entering tile knows its own group: "the group placed last" is not always
  // it, because the screen-high home tile is recycled (placing the next
  // level's group) just before the first level tile reports.
  savedObstacleIndex = enteringBack_ && enteringBack_->obstacleIndex >= 0
                           ? enteringBack_->obstacleIndex
                           : lastObstacleIndex;
}

void MainController::OnPassLevel() {
  ++passedLevel;
  if (IsClassicMode() || !challengeController) return;
  if (passedLevel == static_cast<int>(challengeController->listObstacles.size())) {
    SetState(GameState::COMPLETED);
    challengeController->ShowLevelComplete(true);
    UpdateUI();
  }
}

// ---- Obstacles -------------------------------------------------------------

void MainController::SpawnNewObstacle(int index, engine::Vec2 localPos) {
  if (index < 0 || static_cast<size_t>(index) >= obstaclePrefabs.size() || !spawnRegion) {
    engine::Log::Error("SpawnNewObstacle: no group {} in a catalogue of {}", index,
                       obstaclePrefabs.size());
    return;
  }
  lastObstacleIndex = index;
  SpawnObstacleGroup(scene(), obstaclePrefabs[static_cast<size_t>(index)], *spawnRegion, localPos);
}

void MainController::ClearObstacle() {
  if (spawnRegion) ::ClearObstacle(*spawnRegion);
}

void MainController::SlowObstacle() {
  if (spawnRegion) ::SlowObstacle(*spawnRegion);
}

bool MainController::LoadAllObstacles() {
  try {
    ObstacleCatalogue catalogue = ::LoadAllObstacles(engine().resources, "GroupObstacles");
    obstaclePrefabs = catalogue.templates();
    return true;
  } catch (const ObstacleCatalogueError& e) {
    engine::Log::Error("LoadAllObstacles: {}", e.what());
    return false;
  }
}
