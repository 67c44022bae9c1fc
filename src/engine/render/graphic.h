#pragma once
// The base of everything drawn with a colour: sprite renderers, canvas images
// and text labels. Animators and fades change `color` through this base, and
// pointer input hits canvas graphics whose `raycastTarget` is set.
#include "engine/behaviour.h"
#include "engine/color.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  /// Tint multiplied into the drawing; its alpha fades the whole element.
  Color color = Color::White();
  /// Canvas graphics only: whether a pointer over it hits this object.
  bool raycastTarget = true;
};

}  // namespace engine
