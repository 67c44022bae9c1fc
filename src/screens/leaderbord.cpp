/*
 * Connects the game to the game-services layer. Start sets the layer up if it is not yet active
 * and then runs a timed routine that signs in and sends the start event. ReportScores and
 * ShowScoresUI check the sign-in at the moment they are called, and the outcomes of sign-ins and
 * reports are only logged.
 */
#include "screens/leaderbord.h"

#include "engine/log.h"
#include "game/vantorel_utils.h"
#include "platform/analytics/analytics.h"
#include "platform/game_services/game_services_client.h"

Leaderbord* Leaderbord::Instance = nullptr;

void Leaderbord::Awake() {
  Instance = this;
}

void Leaderbord::OnDestroy() {
  // Another instance may already have taken the pointer, so only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void Leaderbord::Start() {
  if (!gameServices) {
    engine::Log::Error("Leaderbord: no game services in this scene");
    return;
  }
  if (gameServices->activated()) return;  // started with an earlier scene
  gameServices->Initialize(platform::GameServicesClient::DefaultConfiguration());
  gameServices->SetDebugLogging(true);
  gameServices->Activate();
  StartRoutine(SignPlayservice());
}

engine::Routine Leaderbord::SignPlayservice() {
  co_await engine::Wait(kSignInDelay);
  // An unbound check counts as no network here. Skipping the sign-in does not hold back the event
  // below, which goes out after 1 + 3 seconds.
  if (hasNetwork && hasNetwork()) SignIn();
  co_await engine::Wait(kStartEventDelay);
  if (analytics) {
    analytics->LogEvent(kStartEvent);
  } else {
    engine::Log::Error("Leaderbord: no analytics in this scene");
  }
}

void Leaderbord::OnSignedIn(bool success) {
  engine::Log::Debug("{}", success ? "Auth success" : "Auth failed");
}

void Leaderbord::OnReported(bool success) {
  engine::Log::Debug("{}", success ? "report scores success" : "report scores failed");
}

void Leaderbord::SignIn() {
  if (!gameServices) return;
  // The handler is a static function, so a late answer needs no living Leaderbord.
  gameServices->Authenticate(&Leaderbord::OnSignedIn);
}

void Leaderbord::ReportScores() {
  // The stored best, not the run's score: a run that only equals it reports
  // nothing new, and a best reached while signed out goes with the next one.
  if (gameServices && gameServices->IsAuthenticated()) {
    gameServices->ReportScore(static_cast<int64_t>(Vantorel::Utils::GetBestScore()), leaderBoardId,
                              &Leaderbord::OnReported);
  }
  engine::Log::Debug("Leaderbord ReportScores ok");
}

void Leaderbord::ShowScoresUI() {
  if (!gameServices) return;
  if (gameServices->IsAuthenticated()) {
    gameServices->ShowLeaderboardUI();
  } else {
    SignIn();
  }
}
