#pragma once
// The view after the last challenge level: "all completed" with a looping
// fireworks flip-book, or "no further levels yet" when a level beyond the
// table is asked for.
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
}  // namespace engine

class ChallengeAllCompleted : public engine::Behaviour {
 public:
  /// Game seconds each fireworks picture stays up.
  static constexpr float kFrameSeconds = 0.05f;

  static ChallengeAllCompleted* Instance;

  engine::GameObject* _challengeComplited = nullptr;
  engine::GameObject* _complited = nullptr;
  engine::GameObject* _newChallenge = nullptr;
  engine::GameObject* _startFrame = nullptr;
  engine::Image* _wireworksImage = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> _wireworksSprite;
  engine::Button* _home = nullptr;

  void ShowAllComplited(bool complited);
  void HomeBack();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine Fireworks();
  engine::Connection homeClick_;
};
