/*
 * Turns each request for scores into one visible outcome: the rows, or a status line with or
 * without a retry button. Open and Retry lead to Load, which asks the game services and passes the
 * reply to Fill; every other outcome goes through ShowStatus. New requests, closing and
 * destruction all raise the counter behind generation_, and a callback acts only while the counter
 * still holds the number it captured.
 */
#include "screens/leaderboard_screen.h"

#include "engine/color.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "platform/game_services/game_services_client.h"

namespace {

// The player's own row stands out in gold with dark ink on it; the others
// sit on a soft plate with a gold rank and white name and score.
const engine::Color kOwnRow = engine::Color::Hex(0xffd34d, 0.95f);
const engine::Color kOwnInk = engine::Color::Hex(0x2a2f5a);
const engine::Color kOtherRow = engine::Color::Hex(0x16205a, 0.55f);
const engine::Color kOtherRank = engine::Color::Hex(0xffd34d);
const engine::Color kOtherInk = engine::Color::Hex(0xffffff);

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void LeaderboardScreen::Awake() {
  if (gameServices) gameServices->SetLeaderboardScreen([this] { Open(); });
}

void LeaderboardScreen::OnDestroy() {
  // The registered opener captures `this`, so it must be cleared before the object goes.
  if (gameServices) gameServices->SetLeaderboardScreen({});
  ++*generation_;
}

void LeaderboardScreen::Open() {
  SetActive(frame, true);
  Load();
}

void LeaderboardScreen::Close() {
  // Without this a reply still on its way would set kShown on a closed screen.
  ++*generation_;
  state_ = State::kClosed;
  SetActive(frame, false);
}

const char* LeaderboardScreen::SignedOutLine(bool deviceOnline, bool serviceUnreachable) {
  // Offline is tested first and wins: (false, true) gives kOfflineText, not kUnreachableText.
  if (!deviceOnline) return kOfflineText;
  return serviceUnreachable ? kUnreachableText : kSigningInText;
}

void LeaderboardScreen::Retry() {
  const bool online = !hasNetwork || hasNetwork();
  // An unset hasNetwork counts as online. In these three cases a sign-in cannot help, and Load
  // shows the failed or offline line or asks for the scores.
  if (!gameServices || !online || gameServices->IsAuthenticated()) return Load();
  // Loading would only be answered "signed out": sign in again first.
  const int asked = ++*generation_;
  ShowStatus(State::kLoading, kSigningInAgainText);
  // Held weakly, so once the screen is destroyed lock() fails and `this` is not touched. While it
  // lives the number decides: if this request took 4 and Close raised the counter to 5, the answer
  // to 4 is dropped.
  std::weak_ptr<int> generation = generation_;
  gameServices->Authenticate([this, generation, asked](bool ok) {
    auto current = generation.lock();
    if (!current || *current != asked) return;  // closed or superseded
    if (ok) return Load();
    if (gameServices->lastSignInUnreachable()) return ShowNoAnswer();
    ShowStatus(State::kSignedOut, kSignedOutText);
  });
}

void LeaderboardScreen::ShowNoAnswer() {
  // The network is asked again here, as it may have dropped since the request went out.
  if (hasNetwork && !hasNetwork()) return ShowStatus(State::kOffline, kOfflineText);
  ShowStatus(State::kUnreachable, kUnreachableText);
}

void LeaderboardScreen::ShowStatus(State state, const char* text) {
  state_ = state;
  // Rows and own place are hidden first, so an earlier page never stays visible beside the new
  // line.
  for (Row& row : rows) SetActive(row.root, false);
  SetActive(ownPlace ? &ownPlace->gameObject() : nullptr, false);
  if (status) {
    status->text = text;
    status->gameObject().SetActive(true);
  }
  const bool canRetry = state == State::kOffline || state == State::kUnreachable ||
                        state == State::kFailed || state == State::kSignedOut;
  if (retryButton) retryButton->gameObject().SetActive(canRetry);
}

void LeaderboardScreen::Load() {
  // Taken before the early returns, so that even an offline or failed result supersedes a request
  // still under way.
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
      return ShowNoAnswer();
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
  // Runs over the scene's rows, not the entries: with 20 rows and 5 entries, rows 5 to 19 are
  // hidden, and entries beyond the last row are not drawn.
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    const bool used = i < page.entries.size();
    SetActive(row.root, used);
    if (!used) continue;
    const platform::LeaderboardEntry& e = page.entries[i];
    // Counts only entries that got a row, so a player listed past the last row can still appear in
    // ownPlace.
    ownShown |= e.self;
    if (row.rank) {
      row.rank->text = "#" + std::to_string(e.rank);
      row.rank->color = e.self ? kOwnInk : kOtherRank;
    }
    if (row.name) {
      // Names come from other players: plain text on one line, cut to the row.
      row.name->wrap = false;
      row.name->SetOutsideText(e.self ? e.name + " (you)" : e.name);
      row.name->color = e.self ? kOwnInk : kOtherInk;
    }
    if (row.score) {
      row.score->text = std::to_string(e.score);
      row.score->color = e.self ? kOwnInk : kOtherInk;
    }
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
