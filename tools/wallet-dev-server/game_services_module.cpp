/*
 * Gives device players an account and a session, and keeps one best score per player and
 * leaderboard. A request passes from observe to the session and board checks, then to SQL on the
 * module's one connection, and leaves through Reply or Refuse. Handlers run on several threads and
 * share that connection, so its mutex is held around the statements. The mutex is not recursive
 * and SubmitScore, SessionFor and BoardSession's session lookup take it themselves, so a handler
 * has to finish those calls before it locks.
 */
#include "game_services_module.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <algorithm>

#include "password_hash.h"

namespace walletdev {
namespace {

// The primary key of gs_scores is what limits a player to one row per board, and SubmitScore names
// it as its conflict target. The INTEGER PRIMARY KEY of gs_players is SQLite's rowid, which
// RegisterPlayer reads back after its insert.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS gs_players("
    " id INTEGER PRIMARY KEY, public_id TEXT NOT NULL UNIQUE, secret_hash TEXT NOT NULL,"
    " display_name TEXT NOT NULL, created_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS gs_sessions("
    " token_hash TEXT PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES gs_players(id),"
    " expires_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS gs_scores("
    " leaderboard TEXT NOT NULL, player_id INTEGER NOT NULL REFERENCES gs_players(id),"
    " score INTEGER NOT NULL, reached_at INTEGER NOT NULL, PRIMARY KEY(leaderboard, player_id));";

constexpr int kDefaultLimit = 20;
// Also bounds the work of one listing, since a RankOf query runs for each row returned.
constexpr int kMaxLimit = 100;
constexpr const char* kSignInAgain = "The session has expired. Please sign in again.";

// The player's place: one more than the players who scored higher.
int64_t RankOf(sqlite3* db, const std::string& board, int64_t score) {
  // Takes no lock, so the caller must already hold the connection's mutex. With scores 900, 700,
  // 700 and 500 the ranks are 1, 2, 2 and 4: no one beats 900, one player beats each 700, and
  // three beat 500.
  Statement s(db, "SELECT COUNT(*) FROM gs_scores WHERE leaderboard = ?1 AND score > ?2");
  s.Bind(1, board).Bind(2, score);
  s.Step();
  return s.Int(0) + 1;
}

}  // namespace

GameServicesModule::GameServicesModule(const std::string& dbPath, GameServicesOptions options)
    : options_(std::move(options)), db_(dbPath, kSchema) {}

bool GameServicesModule::KnownBoard(const std::string& id) const {
  const auto& ids = options_.leaderboardIds;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

GameServicesModule::NewPlayer GameServicesModule::RegisterPlayer() {
  // Held over both statements: sqlite3_last_insert_rowid reports the connection's latest insert,
  // so another thread's insert in between would give this player a wrong id.
  std::lock_guard lock(db_.mutex());
  NewPlayer p;
  p.publicId = RandomHex(16);
  p.secret = RandomHex(32);
  // The display name contains the id, which exists only after the insert, so the row starts with
  // an empty name and is updated below. The plain secret leaves only in the returned value.
  Statement insert(db_.get(),
                   "INSERT INTO gs_players(public_id, secret_hash, display_name, created_at)"
                   " VALUES(?1, ?2, '', ?3)");
  insert.Bind(1, p.publicId).Bind(2, Sha256Hex(p.secret)).Bind(3, NowUnix());
  insert.Step();
  p.id = sqlite3_last_insert_rowid(db_.get());
  p.displayName = "Pilot " + std::to_string(p.id);
  Statement name(db_.get(), "UPDATE gs_players SET display_name = ?1 WHERE id = ?2");
  name.Bind(1, p.displayName).Bind(2, p.id);
  name.Step();
  return p;
}

int64_t GameServicesModule::SubmitScore(const std::string& leaderboardId, int64_t playerId,
                                        int64_t score) {
  std::lock_guard lock(db_.mutex());
  // Only a better score replaces the stored one (and its time).
  Statement upsert(db_.get(),
                   "INSERT INTO gs_scores(leaderboard, player_id, score, reached_at)"
                   " VALUES(?1, ?2, ?3, ?4) ON CONFLICT(leaderboard, player_id) DO UPDATE SET"
                   " score = excluded.score, reached_at = excluded.reached_at"
                   " WHERE excluded.score > gs_scores.score");
  upsert.Bind(1, leaderboardId).Bind(2, playerId).Bind(3, score).Bind(4, NowUnix());
  upsert.Step();
  // Read back because the upsert may have changed nothing. With 700 stored, a 500 leaves the row
  // alone and 700 is returned; a second 700 also fails the strict comparison and so keeps the
  // earlier time, which decides the order of ties.
  Statement best(db_.get(),
                 "SELECT score FROM gs_scores WHERE leaderboard = ?1 AND player_id = ?2");
  best.Bind(1, leaderboardId).Bind(2, playerId);
  best.Step();
  return best.Int(0);
}

std::optional<int64_t> GameServicesModule::BestScore(const std::string& leaderboardId,
                                                     const std::string& publicId) {
  std::lock_guard lock(db_.mutex());
  Statement s(db_.get(),
              "SELECT s.score FROM gs_scores s JOIN gs_players p ON p.id = s.player_id"
              " WHERE s.leaderboard = ?1 AND p.public_id = ?2");
  s.Bind(1, leaderboardId).Bind(2, publicId);
  // An unknown player and a known one without a score on this board both end here, as the join
  // finds no row for either.
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

int64_t GameServicesModule::PlayerCount() {
  std::lock_guard lock(db_.mutex());
  Statement s(db_.get(), "SELECT COUNT(*) FROM gs_players");
  s.Step();
  return s.Int(0);
}

std::optional<GameServicesModule::Session> GameServicesModule::SessionFor(
    const httplib::Request& req) {
  std::string token = BearerToken(req);
  if (token.empty()) return std::nullopt;
  std::lock_guard lock(db_.mutex());
  Statement s(db_.get(),
              "SELECT p.id, p.display_name FROM gs_sessions t JOIN gs_players p"
              " ON p.id = t.player_id WHERE t.token_hash = ?1 AND t.expires_at > ?2");
  // The table holds token hashes, so the presented token is hashed before the lookup. The expiry
  // test is strict: a session with expires_at 1000 still works at 999 and is refused at 1000.
  s.Bind(1, Sha256Hex(token)).Bind(2, NowUnix());
  if (!s.Step()) return std::nullopt;
  return Session{s.Int(0), s.Text(1)};
}

std::optional<GameServicesModule::Session> GameServicesModule::BoardSession(
    const httplib::Request& req, httplib::Response& res, const std::string& board) {
  // The board is checked first, so an unknown one answers 404 even without a session. Whenever
  // nothing is returned the refusal is already in res, and the caller must return without writing
  // to it.
  if (!KnownBoard(board)) {
    Refuse(res, 404, "Unknown leaderboard.");
    return std::nullopt;
  }
  auto session = SessionFor(req);
  if (!session) Refuse(res, 401, kSignInAgain);
  return session;
}

// The handlers outlive this call, so they hold their own copy of observe. They keep only a pointer
// to the module, which must therefore stay alive as long as the server can run them.
void GameServicesModule::AddRoutes(httplib::Server& server, const ObserveRequest& observe) {
  server.Post("/games/v1/players", [this, observe](const httplib::Request& req,
                                                   httplib::Response& res) {
    observe(req);
    NewPlayer p = RegisterPlayer();
    Reply(res, {{"player_id", p.publicId}, {"secret", p.secret}, {"display_name", p.displayName}});
  });

  server.Post("/games/v1/sessions", [this, observe](const httplib::Request& req,
                                                    httplib::Response& res) {
    observe(req);
    std::string publicId = Field(req, "player_id"), secret = Field(req, "secret");
    if (publicId.empty() || secret.empty()) {
      return Refuse(res, 400, "A player id and secret are required.");
    }
    // Held until the handler returns, so nothing below may call a member that locks the mutex
    // again.
    std::lock_guard lock(db_.mutex());
    Statement find(db_.get(),
                   "SELECT id, secret_hash, display_name FROM gs_players WHERE public_id = ?1");
    find.Bind(1, publicId);
    bool found = find.Step();
    // CRYPTO_memcmp reads given.size() bytes from both strings, so the size test has to come
    // before it. An unknown player gets the same answer as a wrong secret.
    std::string given = Sha256Hex(secret), stored = found ? find.Text(1) : std::string();
    // Hashes of equal length compared in full, so the time says nothing.
    if (!found || stored.size() != given.size() ||
        CRYPTO_memcmp(given.data(), stored.data(), given.size()) != 0) {
      return Refuse(res, 401, "Unknown player or wrong secret.");
    }
    int64_t playerId = find.Int(0);
    std::string displayName = find.Text(2);
    std::string token = RandomHex(32);
    Statement insert(
        db_.get(), "INSERT INTO gs_sessions(token_hash, player_id, expires_at) VALUES(?1, ?2, ?3)");
    insert.Bind(1, Sha256Hex(token))
        .Bind(2, playerId)
        .Bind(3, NowUnix() + options_.sessionLifetimeSeconds);
    insert.Step();
    Reply(res, {{"session", token},
                {"expires_in", options_.sessionLifetimeSeconds},
                {"display_name", displayName}});
  });

  // The pattern limits an id to 64 letters, digits, dots, underscores and hyphens. A configured
  // leaderboard whose id breaks this could not be reached through the route.
  server.Post(R"(/games/v1/leaderboards/([A-Za-z0-9._-]{1,64})/scores)",
              [this, observe](const httplib::Request& req, httplib::Response& res) {
                observe(req);
                std::string board = req.matches[1];
                auto session = BoardSession(req, res, board);
                if (!session) return;
                auto score = WholeNumber(Field(req, "score"));
                // Empty text, trailing characters and values beyond 64 bits come back from
                // WholeNumber as nothing; a minus sign parses, so negatives need their own test.
                if (!score || *score < 0) return Refuse(res, 400, "Invalid score.");
                int64_t best = SubmitScore(board, session->playerId, *score);
                // Taken only after SubmitScore has released it. The rank belongs to the best score
                // kept, not to the one just sent, and is counted on the board as it stands now.
                std::lock_guard lock(db_.mutex());
                Reply(res, {{"best", best}, {"rank", RankOf(db_.get(), board, best)}});
              });

  server.Get(R"(/games/v1/leaderboards/([A-Za-z0-9._-]{1,64})/scores)",
             [this, observe](const httplib::Request& req, httplib::Response& res) {
               observe(req);
               std::string board = req.matches[1];
               auto session = BoardSession(req, res, board);
               if (!session) return;
               // Only an absent limit gets the default; one that is present but malformed or out
               // of range is refused, not clamped.
               int64_t limit = kDefaultLimit;
               if (req.has_param("limit")) {
                 auto asked = WholeNumber(Field(req, "limit"));
                 if (!asked || *asked < 1 || *asked > kMaxLimit) {
                   return Refuse(res, 400, "Invalid limit.");
                 }
                 limit = *asked;
               }
               std::lock_guard lock(db_.mutex());
               // Equal scores are ordered by the time reached, and those reached in the same
               // second by id, so the listing order is fixed.
               Statement top(db_.get(),
                             "SELECT p.id, p.display_name, s.score FROM gs_scores s JOIN gs_players"
                             " p ON p.id = s.player_id WHERE s.leaderboard = ?1"
                             " ORDER BY s.score DESC, s.reached_at ASC, p.id ASC LIMIT ?2");
               top.Bind(1, board).Bind(2, limit);
               nlohmann::json entries = nlohmann::json::array();
               while (top.Step()) {
                 int64_t score = top.Int(2);
                 // The rank is computed from the score, not from the row's position, so that ties
                 // share it.
                 entries.push_back({{"rank", RankOf(db_.get(), board, score)},
                                    {"name", top.Text(1)},
                                    {"score", score},
                                    {"self", top.Int(0) == session->playerId}});
               }
               // Asked separately because the player may stand below the listed rows; without a
               // score on this board the answer holds null.
               Statement own(
                   db_.get(),
                   "SELECT score FROM gs_scores WHERE leaderboard = ?1 AND player_id = ?2");
               own.Bind(1, board).Bind(2, session->playerId);
               nlohmann::json player = nullptr;
               if (own.Step()) {
                 player = {{"rank", RankOf(db_.get(), board, own.Int(0))}, {"score", own.Int(0)}};
               }
               Reply(res, {{"entries", entries}, {"player", player}});
             });
}

}  // namespace walletdev
