/*
 * Turns page hide and show calls into background events, one per change of hidden_.
 */
#include "engine/input/page_visibility.h"

#include <SDL.h>

#include "engine/input/input_system.h"

namespace engine {

namespace {

int KeepAllButFocusChanges(void* /*userdata*/, SDL_Event* e) {
  const bool focus =
      e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                     e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
  // SDL_FilterEvents drops a queued event when its filter returns 0.
  return focus ? 0 : 1;
}

}  // namespace

void PageVisibility::Hide() {
  if (hidden_) return;
  hidden_ = true;
  input_.InjectBackground(true);  // handled as it is raised
}

void PageVisibility::Show() {
  if (!hidden_) return;
  hidden_ = false;
  // A focus loss still queued would otherwise reach PollEvents after the return.
  SDL_FilterEvents(KeepAllButFocusChanges, nullptr);
  input_.InjectBackground(false);
}

}  // namespace engine
