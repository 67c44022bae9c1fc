#pragma once
// Game services of the local server: device players, their sessions and the
// leaderboards of best scores.
//
//   POST /games/v1/players                  register a device player; answers
//        {"player_id", "secret", "display_name"} (the secret is shown once,
//        only its hash is kept)
//   POST /games/v1/sessions                 form player_id, secret; answers
//        {"session", "expires_in", "display_name"}
//   POST /games/v1/leaderboards/<id>/scores form score (whole number >= 0),
//        "Authorization: Bearer <session>"; keeps the player's best and
//        answers {"best", "rank"}
//   GET  /games/v1/leaderboards/<id>/scores?limit=N  (1..100, default 20),
//        with the session; answers {"entries": [{"rank", "name", "score",
//        "self"}], "player": {"rank", "score"} or null}
//
// Ranks count the players with a higher score, plus one: equal scores share a
// rank, and the earlier score is listed first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server_module.h"
#include "sqlite_statement.h"

namespace walletdev {

struct GameServicesOptions {
  /// Leaderboards that take scores; others answer 404.
  std::vector<std::string> leaderboardIds = {"local-dev-leaderboard"};
  int64_t sessionLifetimeSeconds = 24 * 3600;
};

class GameServicesModule final : public ServerModule {
 public:
  /// Throws std::runtime_error when the database cannot be opened.
  GameServicesModule(const std::string& dbPath, GameServicesOptions options);

  void AddRoutes(httplib::Server& server, const ObserveRequest& observe) override;

  struct NewPlayer {
    int64_t id = 0;
    std::string publicId;
    std::string secret;
    std::string displayName;
  };
  /// A new player with a fresh random id and secret.
  NewPlayer RegisterPlayer();
  /// Records `score` for `playerId` if it beats the stored best; returns the
  /// best kept.
  int64_t SubmitScore(const std::string& leaderboardId, int64_t playerId, int64_t score);
  /// The stored best of the player with the public id, if any.
  std::optional<int64_t> BestScore(const std::string& leaderboardId, const std::string& publicId);
  int64_t PlayerCount();

 private:
  struct Session {
    int64_t playerId = 0;
    std::string displayName;
  };
  std::optional<Session> SessionFor(const httplib::Request& req);
  /// The signed-in player of a request about `board`; refuses the request
  /// (unknown board, or no valid session) and answers nothing otherwise.
  std::optional<Session> BoardSession(const httplib::Request& req, httplib::Response& res,
                                      const std::string& board);
  bool KnownBoard(const std::string& id) const;

  GameServicesOptions options_;
  SqliteFile db_;
};

}  // namespace walletdev
