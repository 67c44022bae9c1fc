/*
 * Signs a player in to the game service over HTTP, then reports and loads leaderboard scores with
 * the session token it got. Await parks each request with its handler, and PollEvents runs the
 * handler once the request is done, so nothing completes unless the engine keeps polling. Calls
 * refused up front are answered through Later, on a following poll. The order needed is
 * Initialize, Activate, Authenticate, then the score calls. A 401 on a score call drops the
 * session, and the caller has to authenticate again.
 */
#include "platform/game_services/game_services_client.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/outside_text.h"
#include "platform/credentials/credential_store.h"
#include "platform/http/http_client.h"

namespace platform {
namespace {

using nlohmann::json;

/// The reply as a JSON object, or nothing when it is not one.
std::optional<json> ObjectBody(const HttpRequest& request) {
  // With exceptions turned off, malformed text parses to a discarded value, which is not an
  // object, so it ends in the same empty result as a reply holding a list or a number.
  json body = json::parse(request.body(), nullptr, false);
  if (!body.is_object()) return std::nullopt;
  return body;
}

/// An id, secret or session from the service: it goes into a form, a header
/// and the credential file as it is, so only a storable token is taken.
std::optional<std::string> TokenField(const json& body, const char* name) {
  // The order of the checks matters: get_ref throws on a value that is not a string, so the type
  // is tested before the token check reads it.
  auto it = body.find(name);
  if (it == body.end() || !it->is_string() ||
      !engine::IsStorableToken(it->get_ref<const std::string&>())) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

// Accepts whole JSON numbers only: 12 passes, while 12.0 and "12" give nothing.
std::optional<int64_t> NumberField(const json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

// Rank and score are required, and a row without them is refused. Name and self are optional: when
// missing or of the wrong type they keep their defaults.
std::optional<LeaderboardEntry> EntryFrom(const json& row) {
  if (!row.is_object()) return std::nullopt;
  auto rank = NumberField(row, "rank");
  auto score = NumberField(row, "score");
  if (!rank || !score) return std::nullopt;
  LeaderboardEntry e;
  e.rank = *rank;
  e.score = *score;
  // A name is another player's text: cut and cleaned before it is kept.
  if (auto it = row.find("name"); it != row.end() && it->is_string())
    e.name =
        engine::CleanOutsideText(it->get_ref<const std::string&>(), engine::OutsideTextUse::kName);
  if (auto it = row.find("self"); it != row.end() && it->is_boolean()) e.self = it->get<bool>();
  return e;
}

/// The page in a scores reply, or nothing when the reply is not one.
std::optional<LeaderboardPage> PageFrom(const json& body) {
  auto entries = body.find("entries");
  if (entries == body.end() || !entries->is_array()) return std::nullopt;
  LeaderboardPage page;
  page.status = LeaderboardPage::Status::kOk;
  // One unreadable row rejects the whole page, so a list with gaps is never shown as complete. An
  // empty list is still a good page.
  for (const json& row : *entries) {
    auto entry = EntryFrom(row);
    if (!entry) return std::nullopt;
    page.entries.push_back(std::move(*entry));
  }
  // A missing or null player is allowed and leaves page.player unset; one that is present but
  // unreadable fails the page. The self mark is set here whatever the row itself says.
  if (auto it = body.find("player"); it != body.end() && !it->is_null()) {
    page.player = EntryFrom(*it);
    if (!page.player) return std::nullopt;
    page.player->self = true;
  }
  return page;
}

// A request that failed: a fault of its own when the service answered; when
// it could not be reached, the HTTP client has said so once, and this goes
// to the developer's log only.
void LogFailure(const HttpRequest& r, const std::string& line) {
  engine::Log::Write(r.reachedHost() ? engine::LogLevel::kError : engine::LogLevel::kDebug, line);
}

}  // namespace

// Trailing slashes are cut because the request paths begin with one: "host//" becomes "host", and
// Url then joins with a single slash.
GameServicesClient::GameServicesClient(HttpClient& http, CredentialStore& credentials,
                                       std::string baseUrl)
    : http_(http), credentials_(credentials), baseUrl_(std::move(baseUrl)) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

GameServicesClient::~GameServicesClient() = default;

void GameServicesClient::Initialize(const GameServicesConfiguration& /*configuration*/) {
  initialized_ = true;
  Debug("game services initialised");
}

void GameServicesClient::Activate() {
  if (!initialized_) {
    engine::Log::Error("game services: activated before being initialised");
    return;
  }
  activated_ = true;
  Debug("game services active");
}

std::string GameServicesClient::Url(const std::string& path) const {
  return baseUrl_ + path;
}

void GameServicesClient::Debug(const std::string& line) const {
  if (debugLogging_) engine::Log::Debug("{}", line);
}

bool GameServicesClient::Ready(const char* what) {
  if (activated_) return true;
  engine::Log::Error("game services: {} asked for before the layer was activated", what);
  return false;
}

// Queues a callback for the next poll, so a refused call returns before its completion runs and
// callers see the same order as with a real request.
void GameServicesClient::Later(std::function<void()> f) {
  later_.push_back(std::move(f));
}

void GameServicesClient::Await(std::shared_ptr<HttpRequest> request, Handler handler) {
  pending_.push_back({std::move(request), std::move(handler)});
}

void GameServicesClient::PollEvents(engine::Engine& /*engine*/) {
  // Handlers may start new transfers and queue more work: take the lists first.
  std::vector<std::function<void()>> later;
  later.swap(later_);
  for (auto& f : later) f();
  std::vector<Pending> finished;
  // The index stays put after an erase because the next entry has moved into that slot. With A
  // done, B waiting and C done, A and C are moved out in that order and B remains. Handlers run
  // only after this loop, since one that calls Await would change pending_ during the walk.
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].request->done()) {
      finished.push_back(std::move(pending_[i]));
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (Pending& p : finished) p.handler(*p.request);
}

void GameServicesClient::Authenticate(Completion done) {
  if (!Ready("sign-in")) {
    if (done) Later([done] { done(false); });
    return;
  }
  if (IsAuthenticated()) {
    if (done) Later([done] { done(true); });
    return;
  }
  // The waiter list also serves as the sign-in-under-way flag, so an empty completion is queued
  // too. The first caller makes the size 1 and starts the work; a second makes it 2 and only
  // waits. Every path from here must therefore end in FinishSignIn, or later callers would wait
  // forever.
  signInWaiters_.push_back(std::move(done));
  if (signInWaiters_.size() > 1) return;  // one is under way
  auto playerId = credentials_.Get(kPlayerIdKey);
  auto secret = credentials_.Get(kSecretKey);
  // Half a credential is no use: unless both parts are there and not empty, a new player is
  // registered. The true lets a 401 for the stored pair fall back to Register.
  if (playerId && secret && !playerId->empty() && !secret->empty()) {
    OpenSession(std::move(*playerId), std::move(*secret), true);
  } else {
    Register();
  }
}

void GameServicesClient::Register() {
  Debug("game services: registering this device's player");
  Await(http_.PostForm(Url("/games/v1/players"), {}), [this](HttpRequest& r) {
    auto body = r.ok() ? ObjectBody(r) : std::nullopt;
    auto playerId = body ? TokenField(*body, "player_id") : std::nullopt;
    auto secret = body ? TokenField(*body, "secret") : std::nullopt;
    if (!playerId || !secret) {
      LogFailure(r, fmt::format("game services: registering the player failed: {}",
                                r.ok() ? "unreadable reply" : r.error()));
      return FinishSignIn(false, !r.reachedHost());
    }
    // Without the stored secret the player could never sign in again.
    if (!credentials_.Set({{kPlayerIdKey, *playerId}, {kSecretKey, *secret}})) {
      engine::Log::Error("game services: the player's sign-in could not be saved on this device");
      return FinishSignIn(false);
    }
    // The false stops a loop: if the service refuses the player it has just created, sign-in fails
    // instead of registering again and again.
    OpenSession(std::move(*playerId), std::move(*secret), false);
  });
}

void GameServicesClient::OpenSession(std::string playerId, std::string secret,
                                     bool registerIfUnknown) {
  Debug("game services: signing in");
  auto request = http_.PostForm(Url("/games/v1/sessions"), {{"player_id", std::move(playerId)},
                                                            {"secret", std::move(secret)}});
  Await(std::move(request), [this, registerIfUnknown](HttpRequest& r) {
    if (r.status() == 401 && registerIfUnknown) {
      // The service no longer knows this device (its records were reset):
      // start again as a new player rather than never signing in.
      engine::Log::Error("game services: the stored player is unknown; registering anew");
      return Register();
    }
    auto body = r.ok() ? ObjectBody(r) : std::nullopt;
    auto session = body ? TokenField(*body, "session") : std::nullopt;
    // A successful status is not enough: a reply without a storable session token counts as a
    // failed sign-in.
    if (!session) {
      LogFailure(r, fmt::format("game services: sign-in failed: {}",
                                r.ok() ? "unreadable reply" : r.error()));
      return FinishSignIn(false, !r.reachedHost());
    }
    // The session is set before the waiters run, so a completion can report a score straight away.
    session_ = std::move(*session);
    FinishSignIn(true);
  });
}

void GameServicesClient::FinishSignIn(bool ok, bool unreachable) {
  Debug(ok ? "game services: signed in" : "game services: not signed in");
  // Stays true only after a failure in which the service was not reached; a success or a refusal
  // by the service clears it.
  lastSignInUnreachable_ = !ok && unreachable;
  std::vector<Completion> waiters;
  // Emptying the list first ends the sign-in under way, so a waiter that calls Authenticate again
  // after a failure starts a new attempt instead of growing the list being walked.
  waiters.swap(signInWaiters_);
  for (auto& w : waiters) {
    if (w) w(ok);
  }
}

void GameServicesClient::ReportScore(int64_t score, const std::string& leaderboardId,
                                     Completion done) {
  if (!Ready("a score report") || !IsAuthenticated()) {
    // Ready has already logged the case of a layer not activated, so this line is kept for a
    // missing sign-in.
    if (activated_) engine::Log::Error("game services: score not reported: nobody is signed in");
    if (done) Later([done] { done(false); });
    return;
  }
  Debug("game services: reporting " + std::to_string(score) + " to " + leaderboardId);
  auto request =
      http_.PostForm(Url("/games/v1/leaderboards/" + leaderboardId + "/scores"),
                     {{"score", std::to_string(score)}}, {{"Authorization", "Bearer " + session_}});
  Await(std::move(request), [this, done](HttpRequest& r) {
    // The session is dropped so that it is not sent again. The score is not resent: the caller
    // gets false and decides whether to sign in and report once more.
    if (r.status() == 401) session_.clear();
    if (!r.ok()) LogFailure(r, fmt::format("game services: score report failed: {}", r.error()));
    if (done) done(r.ok());
  });
}

void GameServicesClient::ShowLeaderboardUI() {
  if (!Ready("the leaderboard screen")) return;
  if (!openScreen_) {
    engine::Log::Error("game services: no leaderboard screen in this scene");
    return;
  }
  // A copy is called because the screen's code may replace openScreen_ while it runs, which would
  // destroy the function being executed.
  auto open = openScreen_;
  open();
}

// The outcome reaches `done` in the page's status, never as a separate error. `done` is called
// unchecked on every path, so it must not be empty.
void GameServicesClient::LoadScores(const std::string& leaderboardId, int limit,
                                    PageCallback done) {
  if (!Ready("the leaderboard") || !IsAuthenticated()) {
    LeaderboardPage page;
    page.status = LeaderboardPage::Status::kSignedOut;
    Later([done, page] { done(page); });
    return;
  }
  auto request = http_.Get(
      Url("/games/v1/leaderboards/" + leaderboardId + "/scores?limit=" + std::to_string(limit)),
      {{"Authorization", "Bearer " + session_}});
  Await(std::move(request), [this, done](HttpRequest& r) {
    LeaderboardPage page;
    // The cases are tested from most to least specific: 401 means signed out, no contact with the
    // host means offline, and the rest depends on the body. A 500 and a 200 with an unreadable row
    // both end as kFailed.
    if (r.status() == 401) {
      session_.clear();
      page.status = LeaderboardPage::Status::kSignedOut;
    } else if (!r.reachedHost()) {
      page.status = LeaderboardPage::Status::kOffline;
    } else {
      auto body = r.ok() ? ObjectBody(r) : std::nullopt;
      auto read = body ? PageFrom(*body) : std::nullopt;
      if (read) {
        page = std::move(*read);
      } else {
        page.status = LeaderboardPage::Status::kFailed;
      }
    }
    // Being signed out is an expected state that the caller can act on, so it is not logged as a
    // failure.
    if (page.status == LeaderboardPage::Status::kOffline ||
        page.status == LeaderboardPage::Status::kFailed) {
      LogFailure(r, fmt::format("game services: leaderboard not loaded: {}",
                                r.ok() ? "unreadable reply" : r.error()));
    }
    done(page);
  });
}

}  // namespace platform
