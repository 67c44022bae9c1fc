#pragma once
// The screens around a challenge run: loading a level from the table, the
// progress bar that fills as the track carries the level's groups past, the
// result dialog with Next and Replay, the advance of the stored level, and
// the challenge guide, home, pause and progress displays.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

class BackItem;

class ChallengeController : public engine::Behaviour {
 public:
  /// Full size of the progress bar's fill.
  static constexpr float kProgressWidth = 392.0f;
  static constexpr float kProgressHeight = 100.0f;
  /// Track length of one listed group.
  static constexpr float kLevelLength = 2500.0f;

  static ChallengeController* Instance;

  engine::GameObject* challengeGuide = nullptr;
  engine::GameObject* homeBtn = nullptr;
  engine::GameObject* levelProgress = nullptr;
  engine::GameObject* levelCompleteFrame = nullptr;
  engine::GameObject* star = nullptr;
  engine::GameObject* pause = nullptr;
  /// Catalogue numbers (from 1) of the loaded level's groups.
  std::vector<int> listObstacles;
  /// The bar's fill; its width is the progress.
  engine::Image* progressMask = nullptr;
  engine::Text* currLevelChallengeText = nullptr;
  engine::Text* nextLevelChallengeText = nullptr;
  float lastBackStartPosY = 0;
  /// The tile whose movement drives the bar; none while the bar is frozen.
  BackItem* curLastBack = nullptr;
  float passedDelta = 0;
  engine::Image* status = nullptr;
  engine::Image* background = nullptr;
  std::shared_ptr<engine::Sprite> completedSprite, failedSprite;
  std::shared_ptr<engine::Sprite> completedSpriteBG, failedSpriteBG;
  engine::Button* nextBtn = nullptr;
  engine::Button* replayBtn = nullptr;
  engine::GameObject* _challengeComplited = nullptr;

  /// Splits at every blank and keeps the pieces that are decimal integers.
  static std::vector<int> ParseListObstacles(std::string_view list);

  /// Reads the stored level and fills `listObstacles` from the table.
  void LoadChallenge();
  void UpdateNewLevel(BackItem* lastBack, float delta);
  void SetPassDelta(float delta);
  void ShowLevelComplete(bool isCompleted);
  void ShowHomeBtn(bool isShow);
  void ShowPauseBtn(bool isShow);
  void ShowDialog(bool isShow);
  void ShowGuide(bool isShow);
  void ShowProgressLevel(bool isShow);

  void ReplayClick();
  void NextClick();
  void ShowShopClick();

  /// The fill width for `distance` of track against the loaded level.
  float ProgressWidth(float distance) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetFill(float width);
};
