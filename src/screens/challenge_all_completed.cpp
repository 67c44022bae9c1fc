/*
 * Switches the closing view of the challenge mode between its two messages and plays the fireworks
 * as a picture loop. ShowAllComplited is the entry point and starts the loop; OnDisable ends it,
 * and HomeBack closes the view.
 */
#include "screens/challenge_all_completed.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "framework/core/keys.h"
#include "game/main_controller.h"

ChallengeAllCompleted* ChallengeAllCompleted::Instance = nullptr;

void ChallengeAllCompleted::Awake() {
  Instance = this;
  if (_home) homeClick_ = _home->onClick.Connect([this] { HomeBack(); });
}

void ChallengeAllCompleted::OnDestroy() {
  homeClick_.Disconnect();
  // A newer view may already have registered itself, and its entry must survive.
  if (Instance == this) Instance = nullptr;
}

void ChallengeAllCompleted::ShowAllComplited(bool complited) {
  engine::Log::Debug("ShowAllComplited {}", complited);
  if (_complited) _complited->SetActive(complited);
  if (_newChallenge) _newChallenge->SetActive(!complited);
  if (_startFrame) _startFrame->SetActive(false);
  if (MainController::instance) {
    MainController::instance->SetNewState();
    MainController::instance->UpdateUI();
  }
  // The check for an empty list also protects Fireworks, which would otherwise circle without ever
  // waiting.
  if (complited && !_wireworksSprite.empty() && _wireworksImage) {
    StopAllRoutines();  // a second opening restarts the loop rather than doubling it
    StartRoutine(Fireworks());
  }
}

void ChallengeAllCompleted::HomeBack() {
  if (_challengeComplited) _challengeComplited->SetActive(false);
}

// Endless by design and ended from outside; 10 pictures would repeat every half second. The list
// must not change while it runs.
engine::Routine ChallengeAllCompleted::Fireworks() {
  for (;;) {
    for (const auto& picture : _wireworksSprite) {
      _wireworksImage->sprite = picture;
      co_await engine::Wait(kFrameSeconds);
    }
  }
}

void ChallengeAllCompleted::OnDisable() {
  StopAllRoutines();
  // Back to the first picture, so the view doesn't reopen on a half-played frame.
  if (_wireworksImage && !_wireworksSprite.empty())
    _wireworksImage->sprite = _wireworksSprite.front();
}

void ChallengeAllCompleted::Update() {
  if (framework::KeyDown(engine(), 'a')) ShowAllComplited(true);
}
