/*
 * Keeps the Classic score and its labels in step and stores a new best. InitClassic resets the
 * run, UpdateLevel opens scoring once it passes a level of 1 or more, and FixedUpdate adds the
 * points. The timer goes on while play stands still, so ResetTimeScore has to run before play
 * resumes to keep that gap from earning a point.
 */
#include "screens/classic_controller.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/text.h"
#include "framework/utils/cutils.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "screens/leaderbord.h"

using Vantorel::Utils;

namespace {

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void Show(engine::Text* label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

void ClassicController::Score(int value) {
  score = value;
  Show(scoreText, score);
}

void ClassicController::InitClassic() {
  Score(0);
  currLevel = 0;
  lastTimeScore = CUtils::GetCurrentTime();
}

void ClassicController::UpdateLevel(int currentLevel) {
  currLevel = currentLevel;
  // The stretch before the first boundary already belongs to level 1.
  Show(levelText, currentLevel == 0 ? 1 : currentLevel);
}

void ClassicController::ResetTimeScore() {
  lastTimeScore = CUtils::GetCurrentTime();
}

void ClassicController::SetBestScore() {
  if (score <= Utils::GetBestScore()) return;
  Utils::SetBestScore(score);
  if (Leaderbord::Instance) Leaderbord::Instance->ReportScores();
}

void ClassicController::ShowLevelAndScore(bool isShow) {
  SetActive(scoreObj, isShow);
  SetActive(levelObj, isShow);
  SetActive(star, isShow);
  SetActive(bestScore, isShow);
  SetActive(pause, isShow);
  if (isShow) Show(bestScoreText, Utils::GetBestScore());
}

void ClassicController::ShowGameOver(bool isShow) {
  SetActive(gameOverTitle, isShow);
  const bool reachable = isNetworkReachable && isNetworkReachable();
  if (!reachable) {
    using State = MainController::GameState;
    const State s = MainController::gameState;
    if (MainController::IsClassicMode() && s != State::START && s != State::GUIDE) {
      SetActive(pause, !isShow);
    } else {
      SetActive(pause, isShow);
    }
  }
  Show(gameOverScoreText, score);
  // Once the best is stored here, a later SetBestScore finds nothing to beat and returns without a
  // report, so it has to be called first where a report is wanted.
  if (isShow && Utils::GetBestScore() < score) Utils::SetBestScore(score);
  Show(bestScoreText, Utils::GetBestScore());
}

void ClassicController::FixedUpdate() {
  if (!MainController::IsPlaying() || currLevel < 1) return;
  const double now = CUtils::GetCurrentTime();
  if (now - lastTimeScore < kSecondsPerPoint) return;
  Score(score + 1);
  // Restarting from `now` rather than adding one second drops the excess: a gap of 3.4 seconds
  // yields one point, not three.
  lastTimeScore = now;
}
