#pragma once
// Marks the root of a tree of canvas elements (objects with a RectTransform).
// Canvases draw after the world, in ascending sortingOrder; inside a canvas,
// elements draw in hierarchy order (parent before children, earlier siblings
// first), so the last drawn is the top-most for pointer input.
#include "engine/behaviour.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
};

}  // namespace engine
