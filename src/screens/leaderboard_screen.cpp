#include "screens/leaderboard_screen.h"

#include "engine/color.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "platform/game_services/game_services_client.h"

namespace {

// The player's own row stands out in gold; the others sit on a soft plate.
const engine::Color kOwnRow = engine::Color::Hex(0xffd34d, 0.9f);
const engine::Color kOtherRow = engine::Color::Hex(0x16205a, 0.55f);

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void LeaderboardScreen::Awake() {
  if (gameServices) gameServices->SetLeaderboardScreen([this] { Open(); });
}

void LeaderboardScreen::OnDestroy() {
  if (gameServices) gameServices->SetLeaderboardScreen({});
  ++*generation_;
}

void LeaderboardScreen::Open() {
  SetActive(frame, true);
  Load();
}

void LeaderboardScreen::Close() {
  ++*generation_;
  state_ = State::kClosed;
  SetActive(frame, false);
}

void LeaderboardScreen::Retry() {
  Load();
}

void LeaderboardScreen::ShowStatus(State state, const char* text) {
  state_ = state;
  for (Row& row : rows) SetActive(row.root, false);
  SetActive(ownPlace ? &ownPlace->gameObject() : nullptr, false);
  if (status) {
    status->text = text;
    status->gameObject().SetActive(true);
  }
  const bool canRetry =
      state == State::kOffline || state == State::kFailed || state == State::kSignedOut;
  if (retryButton) retryButton->gameObject().SetActive(canRetry);
}

void LeaderboardScreen::Load() {
  const int asked = ++*generation_;
  if (!gameServices) {
    ShowStatus(State::kFailed, kFailedText);
    return;
  }
  if (hasNetwork && !hasNetwork()) {
    ShowStatus(State::kOffline, kOfflineText);
    return;
  }
  ShowStatus(State::kLoading, kLoadingText);
  std::weak_ptr<int> generation = generation_;
  gameServices->LoadScores(leaderBoardId, kRows,
                           [this, generation, asked](const platform::LeaderboardPage& page) {
                             auto current = generation.lock();
                             if (!current || *current != asked) return;  // closed or superseded
                             Fill(page);
                           });
}

void LeaderboardScreen::Fill(const platform::LeaderboardPage& page) {
  using Status = platform::LeaderboardPage::Status;
  switch (page.status) {
    case Status::kOffline:
      return ShowStatus(State::kOffline, kOfflineText);
    case Status::kFailed:
      return ShowStatus(State::kFailed, kFailedText);
    case Status::kSignedOut:
      return ShowStatus(State::kSignedOut, kSignedOutText);
    case Status::kOk:
      break;
  }
  if (page.entries.empty()) return ShowStatus(State::kEmpty, kEmptyText);
  state_ = State::kShown;
  if (status) status->gameObject().SetActive(false);
  if (retryButton) retryButton->gameObject().SetActive(false);
  bool ownShown = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    const bool used = i < page.entries.size();
    SetActive(row.root, used);
    if (!used) continue;
    const platform::LeaderboardEntry& e = page.entries[i];
    ownShown |= e.self;
    if (row.rank) row.rank->text = "#" + std::to_string(e.rank);
    if (row.name) {
      // Names come from other players: plain text on one line, cut to the row.
      row.name->wrap = false;
      row.name->SetOutsideText(e.self ? e.name + " (you)" : e.name);
    }
    if (row.score) row.score->text = std::to_string(e.score);
    if (row.plate) row.plate->color = e.self ? kOwnRow : kOtherRow;
  }
  if (ownPlace) {
    const bool below = page.player && !ownShown;
    if (below) {
      ownPlace->text = "Your place: #" + std::to_string(page.player->rank) + "  " +
                       std::to_string(page.player->score);
    }
    ownPlace->gameObject().SetActive(below);
  }
}
