#pragma once
// The continue offer after a fatal hit: for 10 seconds the player may watch a
// rewarded video (secondary network, primary network or the house banner, the
// first one ready) to go on with the same run; the offer then switches to its
// restart state, in which only restart, end run, shop and Challenge remain.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine
namespace platform::ads {
class SecondaryAds;
struct Reward;
}  // namespace platform::ads

class ContinueFrame : public engine::Behaviour {
 public:
  static ContinueFrame* Instance;

  static constexpr int kCountdownSeconds = 10;
  static constexpr float kSetupDelay = 3.0f;
  /// Keys of the settings store the offer writes.
  static constexpr std::string_view kRewardedKey = "Rewarded";
  static constexpr std::string_view kAdsKey = "Ads";
  static constexpr std::string_view kPrimaryRewardedKey = "PrimaryRewarded";

  // Scene references.
  engine::GameObject* content = nullptr;
  engine::GameObject* playToVideo = nullptr;
  engine::GameObject* playTimer = nullptr;
  engine::GameObject* play = nullptr;
  engine::Text* textVideo = nullptr;
  engine::Text* textHeader = nullptr;
  engine::Image* bakcground = nullptr;
  std::shared_ptr<engine::Sprite> classicgame;
  std::shared_ptr<engine::Sprite> challengegame;
  engine::Text* bestScore = nullptr;
  engine::GameObject* challenge = nullptr;
  engine::Image* progressBar = nullptr;
  engine::Text* timer = nullptr;
  /// The secondary network's layer (a platform service).
  platform::ads::SecondaryAds* secondary = nullptr;
  /// Answers whether a verified connection is up. Unbound means offline.
  std::function<bool()> hasVerifiedConnection;

  int timeValue = 0;
  bool timeRunning = false;
  bool rewardSuccessSB = false;
  bool isInternetVerify = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowContinueFrame();
  void PlayGame();
  /// The application going away (false) stops the count-down; coming back
  /// (true) lets a count-down it stopped run on.
  void StopTimer(bool value);

  // Bound to the frame's controls.
  void OnShowRewardedClick();
  void OnNoClick(bool isContinue);
  void Play();
  void GameOver();
  void ShowShop();
  void Showrate();
  void LoadChallenges();

  // Advert handlers.
  void OnSecondaryRewardedClosed();
  void OnSecondaryRewardedCompleted(double amount);
  void OnSecondaryRewardedClicked();
  void OnSecondaryRewardedLoadFailed();
  void HandleRewardBasedVideoRewarded(const platform::ads::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void _rewardBasedVideoAd_OnAdCompleted();

  /// The handlers of the secondary network are attached (once).
  bool secondaryHandlersAttached() const { return !secondaryConnections_.empty(); }
  bool primaryHandlersAttached() const { return !primaryConnections_.empty(); }

 private:
  engine::Routine IERunCountDown(int generation);
  void TimerGO();
  void UpdateText();
  void ApplyMode();
  void SetOfferControls(bool offering);
  void HideAndStop();
  void SetUpHandlers();
  void AttachSecondaryHandlers();
  void AttachPrimaryHandlers();
  void DetachHandlers();
  bool NoSourceReady() const;
  bool Online() const { return hasVerifiedConnection && hasVerifiedConnection(); }

  // The offer's subscriptions to the networks, which outlive the scene: they
  // end with the offer, whichever of it and the adverts goes first.
  std::vector<engine::Connection> secondaryConnections_;
  std::vector<engine::Connection> primaryConnections_;
  engine::Connection waitForInit_;
  /// Continues the run if the video the offer opened has not yet done so.
  void ContinueOnce();

  /// The player tapped the secondary video: its close continues the run.
  bool clicked_ = false;
  /// A network's video the offer opened is up and has not yet continued the
  /// run or sent the offer to its restart state.
  bool videoOpen_ = false;
  /// Raised by every count-down start, so a count-down left waiting by an
  /// earlier offer ends instead of counting beside the new one.
  int countdownGeneration_ = 0;
  /// The application went away while the count-down ran.
  bool heldByFocus_ = false;
};
