/*
 * Numbers world graphics from 0 upward as they are constructed.
 */
#include "engine/render/world_graphic.h"

namespace engine {

namespace {
uint64_t nextCreationIndex = 0;
}

WorldGraphic::WorldGraphic() : creationIndex_(nextCreationIndex++) {}

}  // namespace engine
