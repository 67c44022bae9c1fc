#pragma once
// The base of everything drawn with a colour: sprite renderers, canvas images
// and text labels. Animators and fades change `color` through this base, and
// pointer input hits canvas graphics whose `raycastTarget` is set.
#include "engine/behaviour.h"
#include "engine/color.h"

namespace engine {

class DrawContext;

class Graphic : public Behaviour {
 public:
  /// Tint multiplied into the drawing; its alpha fades the whole element.
  Color color = Color::White();
  /// Canvas graphics only: whether a pointer over it hits this object.
  bool raycastTarget = true;
  /// A second tint that widgets (button states) own, so they never overwrite
  /// the colour the scene or an animation chose. Multiplied into `color`.
  Color stateTint = Color::White();

  /// The colour actually drawn.
  Color DrawColor() const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a};
  }

  /// Draws the graphic; called by the renderer in draw order, only while the
  /// graphic is active and enabled.
  virtual void Draw(DrawContext& /*context*/) {}
};

}  // namespace engine
