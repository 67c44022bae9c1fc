#pragma once
// The game-services layer: device sign-in, best-score reports to a
// leaderboard and the leaderboard screen, backed by the game-services host of
// the deployment settings over our HTTPS client.
//
// It keeps the operations a game-services platform offers a game: build a
// default configuration and initialise with it, switch debug logging on,
// activate, authenticate the local player, ask whether the player is
// authenticated, report a score, show the leaderboard screen. The screen is
// drawn by the game: ShowLeaderboardUI() asks the one that registered with
// SetLeaderboardScreen(), which reads its rows through LoadScores().
//
// The device player's id and secret are made by the service at the first
// sign-in and kept in the credential store given (mode 0600, never in the
// settings file, never logged). The session lives in memory only.
//
// Every callback runs on the main thread, from the frame's event step, never
// inside the call that asked for it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace platform {

class CredentialStore;
class HttpClient;
class HttpRequest;

/// What a game may set before initialising the layer. The game sets nothing.
struct GameServicesConfiguration {
  /// Ask for the player's e-mail address at sign-in (never used here).
  bool requestEmail = false;
};

struct LeaderboardEntry {
  int64_t rank = 0;
  /// As the service sent it, cut and cleaned (engine/outside_text.h).
  std::string name;
  int64_t score = 0;
  /// The signed-in player's own row.
  bool self = false;
};

struct LeaderboardPage {
  enum class Status {
    kOk,
    /// Nobody is signed in (or the session ran out).
    kSignedOut,
    /// The host could not be reached.
    kOffline,
    /// The host answered with a refusal or something unreadable.
    kFailed,
  };
  Status status = Status::kFailed;
  /// Best first.
  std::vector<LeaderboardEntry> entries;
  /// The player's own rank and score, when the player has one.
  std::optional<LeaderboardEntry> player;
};

class GameServicesClient final : public engine::EngineSystem {
 public:
  using Completion = std::function<void(bool success)>;
  using PageCallback = std::function<void(const LeaderboardPage&)>;

  /// Names inside the credential store.
  static constexpr const char* kPlayerIdKey = "game_services_player_id";
  static constexpr const char* kSecretKey = "game_services_secret";

  /// `baseUrl` is the game-services host ("https://host[:port]"). Neither
  /// service is owned; both must outlive the client.
  GameServicesClient(HttpClient& http, CredentialStore& credentials, std::string baseUrl);
  ~GameServicesClient() override;
  GameServicesClient(const GameServicesClient&) = delete;
  GameServicesClient& operator=(const GameServicesClient&) = delete;

  static GameServicesConfiguration DefaultConfiguration() { return {}; }
  void Initialize(const GameServicesConfiguration& configuration);
  /// Debug lines for each request and answer (never ids, secrets or sessions).
  void SetDebugLogging(bool on) { debugLogging_ = on; }
  /// Makes the layer take calls; before it every call fails (logged).
  void Activate();
  bool initialized() const { return initialized_; }
  bool activated() const { return activated_; }

  /// Signs the device player in (registering it the first time). Calls `done`
  /// once with the outcome; a call while a sign-in is under way joins it.
  void Authenticate(Completion done);
  bool IsAuthenticated() const { return !session_.empty(); }
  /// Whether the last sign-in that ended failed without reaching the
  /// service at all (no answer from its host), as opposed to a refusal.
  bool lastSignInUnreachable() const { return lastSignInUnreachable_; }
  /// Sends `score` to `leaderboardId` for the signed-in player; the service
  /// keeps the player's best. Fails at once (asynchronously) when signed out.
  void ReportScore(int64_t score, const std::string& leaderboardId, Completion done);
  /// Opens the game's leaderboard screen; logged when no screen is there.
  void ShowLeaderboardUI();

  /// The screen that ShowLeaderboardUI() opens; an empty function removes it.
  void SetLeaderboardScreen(std::function<void()> open) { openScreen_ = std::move(open); }
  /// The top `limit` rows of `leaderboardId` and the player's own rank.
  void LoadScores(const std::string& leaderboardId, int limit, PageCallback done);

  /// Hands finished transfers to their callbacks.
  void PollEvents(engine::Engine& engine) override;

 private:
  using Handler = std::function<void(HttpRequest&)>;
  void Await(std::shared_ptr<HttpRequest> request, Handler handler);
  /// Runs `f` on the next event step.
  void Later(std::function<void()> f);
  bool Ready(const char* what);
  void Register();
  void OpenSession(std::string playerId, std::string secret, bool registerIfUnknown);
  /// `unreachable`: the failure never reached the service.
  void FinishSignIn(bool ok, bool unreachable = false);
  void Debug(const std::string& line) const;
  std::string Url(const std::string& path) const;

  HttpClient& http_;
  CredentialStore& credentials_;
  std::string baseUrl_;
  bool initialized_ = false;
  bool activated_ = false;
  bool debugLogging_ = false;
  std::string session_;
  bool lastSignInUnreachable_ = false;
  std::vector<Completion> signInWaiters_;
  struct Pending {
    std::shared_ptr<HttpRequest> request;
    Handler handler;
  };
  std::vector<Pending> pending_;
  std::vector<std::function<void()>> later_;
  std::function<void()> openScreen_;
};

}  // namespace platform
