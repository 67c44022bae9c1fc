#pragma once
// The global leaderboard of Classic best scores: signs the player in shortly
// after start-up, reports the stored best score when a new best is reached,
// opens the leaderboard screen on request, and sends the game's one analytics
// event, "Start", four seconds after start-up.
//
// The sign-in belongs to the game-services layer, which lives for the whole
// process, so a Leaderbord made with a later scene finds the layer active,
// keeps the player's sign-in and does not run the start-up again.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/routine.h"

namespace platform {
class Analytics;
class GameServicesClient;
}  // namespace platform

class Leaderbord : public engine::Behaviour {
 public:
  static Leaderbord* Instance;

  static constexpr float kSignInDelay = 1.0f;
  static constexpr float kStartEventDelay = 3.0f;
  static constexpr const char* kStartEvent = "Start";

  /// The leaderboard on the game services (a deployment setting).
  std::string leaderBoardId;
  /// Set by the scene (not owned).
  platform::GameServicesClient* gameServices = nullptr;
  platform::Analytics* analytics = nullptr;
  /// Whether the device has a network connection of any kind.
  std::function<bool()> hasNetwork;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SignIn();
  /// Reports the stored best Classic score when signed in.
  void ReportScores();
  /// The leaderboard screen when signed in; otherwise a sign-in only.
  void ShowScoresUI();

 private:
  engine::Routine SignPlayservice();
  static void OnSignedIn(bool success);
  static void OnReported(bool success);
};
