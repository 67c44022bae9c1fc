/*
 * Turns the stored challenge level into a list of groups, shows progress along them and presents
 * the result. LoadChallenge sets the list whose length scales the bar; UpdateNewLevel then names a
 * tile for Update to follow, and SetPassDelta fixes the bar at a distance until another tile is
 * named. ShowLevelComplete is where a win advances the stored level, so NextClick and ReplayClick
 * only reset the game and load.
 */
#include "screens/challenge_controller.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "framework/audio/sound.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "screens/challenge_all_completed.h"
#include "track/back_item.h"
#include "track/const.h"

using Vantorel::Utils;

ChallengeController* ChallengeController::Instance = nullptr;

namespace {

constexpr int kTableSize = static_cast<int>(Const::Levels.size());

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void SetButtonShown(engine::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

// For example, "3  +7 4x" with two blanks gives the pieces "3", "", "+7" and "4x", and the result
// is {3, 7}. The empty piece has no digits, "4x" is not consumed to its end, and a number too
// large for `int` fails with an error code; such pieces are dropped without a message.
std::vector<int> ChallengeController::ParseListObstacles(std::string_view list) {
  std::vector<int> numbers;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view piece = list.substr(start, end - start);
    int value = 0;
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    // An explicit plus sign is a number too; "+-5" is not.
    if (piece.size() > 1 && piece[0] == '+' && piece[1] != '-') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (first != last && ec == std::errc() && ptr == last) numbers.push_back(value);
    start = end + 1;
  }
  return numbers;
}

void ChallengeController::Awake() {
  Instance = this;
}

void ChallengeController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ChallengeController::SetFill(float width) {
  if (!progressMask) return;
  if (auto* rect = progressMask->gameObject().GetComponent<engine::RectTransform>()) {
    rect->sizeDelta = {width, kProgressHeight};
  }
}

// With four groups the total is 10000, so a distance of 2500 gives 0.25 * 392 = 98. An empty list
// returns 0 before the division, and the clamp keeps the fill in range when the distance is
// negative or past the end.
float ChallengeController::ProgressWidth(float distance) const {
  const float total = static_cast<float>(listObstacles.size()) * kLevelLength;
  if (total <= 0) return 0;
  return std::clamp(distance / total, 0.0f, 1.0f) * kProgressWidth;
}

void ChallengeController::LoadChallenge() {
  curLastBack = nullptr;
  passedDelta = 0;
  SetFill(0);
  const int level = Utils::GetChallengeLevel();
  if (currLevelChallengeText) currLevelChallengeText->text = std::to_string(level);
  if (nextLevelChallengeText) nextLevelChallengeText->text = std::to_string(level + 1);
  if (level < 1 || level > kTableSize) {
    // The stored level is kept in 1..51; anything else would read outside the table.
    engine::Log::Error("Stored challenge level {} is outside 1..{}", level, kTableSize);
    // An empty list makes ProgressWidth return 0, so the groups of the previous level can't scale
    // the bar.
    listObstacles.clear();
    return;
  }
  listObstacles = ParseListObstacles(Const::Levels[static_cast<size_t>(level - 1)]);
}

// Takes the tile's present height as the zero point. Update then adds the drop since: with `delta`
// 2500, a start at 800 and the tile now at 300, the distance is 3000.
void ChallengeController::UpdateNewLevel(BackItem* lastBack, float delta) {
  curLastBack = lastBack;
  passedDelta = delta;
  lastBackStartPosY = lastBack ? lastBack->anchoredY() : 0.0f;
}

void ChallengeController::SetPassDelta(float delta) {
  passedDelta = delta;
  // Dropping the tile stops Update from overwriting the width set below.
  curLastBack = nullptr;
  SetFill(ProgressWidth(delta));
}

void ChallengeController::Update() {
  if (!MainController::IsPlaying() || MainController::IsClassicMode() || !curLastBack) return;
  SetFill(ProgressWidth(passedDelta + lastBackStartPosY - curLastBack->anchoredY()));
}

void ChallengeController::ShowLevelComplete(bool isCompleted) {
  const int level = Utils::GetChallengeLevel();
  if (isCompleted && level == kTableSize - 1) {
    if (MainController::instance) MainController::instance->ResetGame();
    SetActive(_challengeComplited, true);
    if (ChallengeAllCompleted::Instance) ChallengeAllCompleted::Instance->ShowAllComplited(true);
    Utils::SetChallengeLevel(std::min(level + 1, kTableSize));
    return;
  }
  if (Sound::instance) {
    Sound::instance->Play(isCompleted ? Sound::Others::Complete : Sound::Others::Failed, 1.0f);
  }
  if (status) status->sprite = isCompleted ? completedSprite : failedSprite;
  if (background) background->sprite = isCompleted ? completedSpriteBG : failedSpriteBG;
  SetButtonShown(nextBtn, isCompleted);
  SetButtonShown(replayBtn, !isCompleted);
  // The cap keeps the stored level inside the table, which LoadChallenge indexes with `level - 1`.
  if (isCompleted) Utils::SetChallengeLevel(std::min(level + 1, kTableSize));
}

void ChallengeController::ShowHomeBtn(bool isShow) {
  SetActive(homeBtn, isShow);
}
void ChallengeController::ShowPauseBtn(bool isShow) {
  SetActive(pause, isShow);
}
void ChallengeController::ShowDialog(bool isShow) {
  SetActive(levelCompleteFrame, isShow);
}
void ChallengeController::ShowGuide(bool isShow) {
  SetActive(challengeGuide, isShow);
}

void ChallengeController::ShowProgressLevel(bool isShow) {
  SetActive(levelProgress, isShow);
  SetActive(star, isShow);
  // The home button's state is read at this moment, so ShowHomeBtn has to run first; a later
  // change of it doesn't update the pause button.
  const bool homeShown = homeBtn && homeBtn->activeSelf();
  SetActive(pause, isShow && !homeShown);
}

void ChallengeController::ReplayClick() {
  if (!MainController::instance) return;
  MainController::instance->ResetGame();
  MainController::instance->LoadRestartChallenge();
}

void ChallengeController::NextClick() {
  if (!MainController::instance) return;
  MainController::instance->ResetGame();
  MainController::instance->LoadChallenge();
}

void ChallengeController::ShowShopClick() {
  if (!MainController::instance) return;
  MainController::instance->ResetGame();
  MainController::instance->ShowShop();
}
