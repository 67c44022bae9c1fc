/*
 * Defines the one shared observer, whose callbacks start null, so callers test each before use.
 */
#include "engine/render/software_draw_observer.h"

namespace engine {

SoftwareDrawObserver gSoftwareDrawObserver;

}  // namespace engine
