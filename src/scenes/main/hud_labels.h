#pragma once
// Labels that follow a value the game keeps elsewhere.
#include <memory>
#include <string>

#include "engine/behaviour.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace scenes {

/// Shows the star balance (the stored "coins") on the Text of its object.
class StarBalanceLabel : public engine::Behaviour {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Text* text_ = nullptr;
  int shown_ = -1;
};

/// Shows "BEST <n>" with the stored best Classic score.
class BestScoreLabel : public engine::Behaviour {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Text* text_ = nullptr;
  int shown_ = -1;
};

/// Names the picture an Image shows: `whenMatching` while it shows `sprite`,
/// `otherwise` else (the result dialog's title follows its result icon).
class PictureCaption : public engine::Behaviour {
 public:
  engine::Image* image = nullptr;
  std::shared_ptr<engine::Sprite> sprite;
  std::string whenMatching;
  std::string otherwise;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Text* text_ = nullptr;
};

}  // namespace scenes
