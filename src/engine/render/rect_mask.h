#pragma once
// Clips the drawing of its object's children (and of the object itself) to
// its RectTransform's rectangle; pointer input outside it misses them too.
#include "engine/behaviour.h"

namespace engine {

class RectMask : public Behaviour {};

}  // namespace engine
