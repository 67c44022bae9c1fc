#pragma once
// The rocket: the chosen character's icon, the rope whose length follows the
// rocket's distance, the fatal hit by an obstacle and the break sequence.
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/scene.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Animator;
class Rope;
struct RopeDistanceConstraints;
}  // namespace engine

class MyPlayer : public engine::Behaviour {
 public:
  /// Shows the current character; its object is hidden by Reset and GameOver.
  engine::SpriteRenderer* icon = nullptr;
  /// The rope object; only the visibility of its drawing is switched here.
  engine::GameObject* rope = nullptr;
  /// The rope's distance constraints; their stretching scale is written here.
  engine::RopeDistanceConstraints* ropedistanse = nullptr;
  /// The rocket part whose distance to this object sets the rope length.
  engine::GameObject* rocket = nullptr;
  /// One icon per player type (the shop's characters).
  std::vector<std::shared_ptr<engine::Sprite>> iconSprites;
  /// The loose icon left behind when the rocket breaks; its root carries a
  /// sprite renderer.
  engine::Template playerIconPrefab;

  /// Re-reads the stored player type and shows its icon.
  void UpdateSprite();
  /// The break sequence: hides icon and rope, lets obstacles pass through the
  /// wreck, plays the effects, spawns the loose icon and ends the game.
  void GameOver();
  /// Restores the rocket for a new run: icon and rope hidden, collider solid.
  void Reset();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  /// Stretching scale for a rope end at `distance` from the rocket: three per
  /// whole unit of distance.
  static float RopeScaleForDistance(float distance);

 private:
  void SetRopeScale(float scale);
  void SetRopeVisible(bool visible);
  void SpawnIcon();
  /// The icon for the stored player type, falling back to the first one.
  std::shared_ptr<engine::Sprite> CurrentIconSprite() const;

  /// The wreck lets obstacles through: every collider of the rocket's outline.
  void SetSolid(bool solid);

  engine::Animator* animator_ = nullptr;
};
