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

/// Shows a stored number (the star balance "coins", the best score) on the
/// Text of its object, after `prefix`, and repaints only when it changes.
class StoredNumberLabel : public engine::Behaviour {
 public:
  std::string key;
  std::string prefix;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Text* text_ = nullptr;
  int shown_ = -1;
  bool shownOnce_ = false;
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
