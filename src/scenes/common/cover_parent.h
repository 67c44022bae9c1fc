#pragma once
// Keeps a full-screen picture's proportions on any screen: the element is
// the picture's reference size scaled up just enough to cover its parent,
// centred, cropping the sides of a taller screen instead of stretching the
// picture. Until a sprite is set (a plain colour fill) it simply fills.
#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace scenes {

class CoverParent : public engine::Behaviour {
 public:
  /// The picture's shape: the reference canvas.
  engine::Vec2 referenceSize{1080, 1920};
  engine::Image* image = nullptr;

  void Awake() override;
  void LateUpdate() override;
  /// Lays the element out for its parent's size now.
  void Fit();

 private:
  engine::RectTransform* rect_ = nullptr;
};

}  // namespace scenes
