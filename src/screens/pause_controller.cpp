/*
 * Keeps isPause and the button's picture in step with the run. Taps and focus changes set both
 * through Show and pass the same value to MainController::PauseGame, while Update corrects them
 * from the engine's time scale.
 */
#include "screens/pause_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "framework/prefs/cprefs.h"
#include "game/main_controller.h"
#include "screens/continue_frame.h"

PauseController* PauseController::Instance = nullptr;

namespace {
using State = MainController::GameState;
}

void PauseController::Awake() {
  Instance = this;
  button = gameObject().GetComponent<engine::Button>();
  if (!image) image = gameObject().GetComponent<engine::Image>();
  if (button) click_ = button->onClick.Connect([this] { Paused(); });
}

void PauseController::OnEnable() {
  // Only a starting guess: if time is still frozen, the next Update sets the flag and picture.
  isPause = false;
}

void PauseController::OnDestroy() {
  // A newer controller may already have taken Instance, and its pointer must survive.
  if (Instance == this) Instance = nullptr;
}

void PauseController::Update() {
  // The pause dialog resumes the run when it closes, and a focus change at
  // game over leaves the next run frozen: the picture and the flag follow
  // the run, so the next tap always does what the picture shows.
  const bool frozen = engine().time.timeScale == 0.0f;
  if (frozen != isPause) Show(frozen);
}

void PauseController::Show(bool frozen) {
  if (image) image->sprite = _sprites[frozen ? 0 : 1];
  isPause = frozen;
}

void PauseController::Paused() {
  // Show flips isPause first, so PauseGame receives the new value: a tap on a running game passes
  // true.
  Show(!isPause);
  if (MainController::instance) MainController::instance->PauseGame(isPause);
}

void PauseController::OnApplicationPause(bool pauseStatus) {
  const State state = MainController::gameState;
  const int ads = CPrefs::GetInt(ContinueFrame::kAdsKey, 0);
  engine::Log::Debug("PauseController: focus {} in {} with Ads {}", pauseStatus ? "lost" : "back",
                     MainController::StateName(state), ads);
  MainController* mc = MainController::instance;
  switch (state) {
    case State::PAUSED:
      if (ContinueFrame::Instance) ContinueFrame::Instance->StopTimer(!pauseStatus);
      break;
    case State::GAME_OVER:
      Show(true);
      if (mc) mc->PauseGame(true);
      break;
    case State::PLAYING:
      // A stored 1 lets the run go on once and is reset to 0. With any other value both losing and
      // regaining focus freeze the run, so coming back does not resume it.
      if (ads == 1) {
        Show(false);
        if (mc) mc->PauseGame(false);
        CPrefs::SetInt(ContinueFrame::kAdsKey, 0);
      } else {
        Show(true);
        if (mc) mc->PauseGame(true);
      }
      break;
    default:
      break;
  }
}
