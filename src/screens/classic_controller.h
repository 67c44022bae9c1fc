#pragma once
// The Classic run's display: score, level and best score on the HUD and the
// game-over title. The score is survival time: one point per full second of
// wall-clock time while playing, from the first level boundary on.
#include <functional>

#include "engine/behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ClassicController : public engine::Behaviour {
 public:
  static constexpr double kSecondsPerPoint = 1.0;

  engine::GameObject* gameOverTitle = nullptr;
  engine::GameObject* scoreObj = nullptr;
  engine::GameObject* levelObj = nullptr;
  engine::GameObject* star = nullptr;
  engine::GameObject* pause = nullptr;
  engine::GameObject* bestScore = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* gameOverScoreText = nullptr;
  engine::Text* bestScoreText = nullptr;
  /// Whether the device has any network at all (the weak test). Unbound
  /// counts as no network.
  std::function<bool()> isNetworkReachable;

  int score = 0;
  int currLevel = 0;
  /// Wall-clock seconds of the last point, or of the last timer restart.
  double lastTimeScore = 0;

  int Score() const { return score; }
  void Score(int value);

  void InitClassic();
  void UpdateLevel(int currentLevel);
  void ResetTimeScore();
  /// Stores the score as the best when it beats it (and would report it).
  void SetBestScore();
  void ShowLevelAndScore(bool isShow);
  void ShowGameOver(bool isShow);

  void FixedUpdate() override;
};
