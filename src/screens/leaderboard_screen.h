#pragma once
// The leaderboard screen, drawn by the game: the top twenty best Classic
// scores with the player's own row marked, and a clear line while loading,
// when the board is empty, offline, signed out or could not be read. The
// game-services layer opens it (ShowLeaderboardUI).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace platform {
class GameServicesClient;
struct LeaderboardPage;
}  // namespace platform

class LeaderboardScreen : public engine::Behaviour {
 public:
  static constexpr int kRows = 20;
  static constexpr const char* kLoadingText = "Loading the leaderboard...";
  static constexpr const char* kEmptyText = "No scores yet. Finish a Classic run to be the first!";
  static constexpr const char* kOfflineText =
      "You are offline. Connect to the internet to see the leaderboard.";
  static constexpr const char* kFailedText =
      "The leaderboard could not be loaded. Please try again later.";
  /// The home button's toast while the player is signed out: that tap only
  /// signs in, and the player should know why no board opened.
  static constexpr const char* kSigningInText =
      "Signing in to the leaderboard... tap again in a moment.";
  static constexpr const char* kSignedOutText =
      "You are not signed in to the leaderboard. Please try again in a moment.";
  /// The device has a network, but the leaderboard's service does not answer.
  static constexpr const char* kUnreachableText =
      "The leaderboard service cannot be reached right now. Please try again later.";
  /// On the screen while Retry signs in again (the service ended the session).
  static constexpr const char* kSigningInAgainText = "Signing in to the leaderboard...";

  enum class State {
    kClosed,
    kLoading,
    kShown,
    kEmpty,
    kOffline,
    kUnreachable,
    kFailed,
    kSignedOut
  };

  struct Row {
    engine::GameObject* root = nullptr;
    engine::Image* plate = nullptr;
    engine::Text* rank = nullptr;
    engine::Text* name = nullptr;
    engine::Text* score = nullptr;
  };

  // Set by the scene.
  platform::GameServicesClient* gameServices = nullptr;
  std::string leaderBoardId;
  /// Whether the device has a network connection of any kind.
  std::function<bool()> hasNetwork;
  /// The screen itself, shown while open.
  engine::GameObject* frame = nullptr;
  engine::Text* status = nullptr;
  /// The player's own place when it is below the rows shown.
  engine::Text* ownPlace = nullptr;
  std::vector<Row> rows;
  engine::Button* closeButton = nullptr;
  engine::Button* retryButton = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// Shows the screen and asks for the rows.
  void Open();
  void Close();
  /// Asks again after a failure; signed out (the service ended the
  /// session, or the sign-in failed), it signs in first.
  void Retry();
  /// The line for a player who is not signed in: offline, the service
  /// unreachable, or a sign-in under way.
  static const char* SignedOutLine(bool deviceOnline, bool serviceUnreachable);

  State state() const { return state_; }

 private:
  void Load();
  void Fill(const platform::LeaderboardPage& page);
  void ShowStatus(State state, const char* text);
  /// Offline when the device has no network, else the service unreachable.
  void ShowNoAnswer();

  State state_ = State::kClosed;
  /// Ties a reply to the request it answers: replies to an older request, or
  /// arriving after the screen closed or went away, are dropped.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
