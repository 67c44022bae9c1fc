/*
 * Reads the frozen state from the toggle's picture, not from a flag of its own, and switches the
 * cue only when that answer has changed.
 */
#include "scenes/main/paused_cue.h"

#include "engine/game_object.h"
#include "engine/render/image.h"
#include "screens/pause_controller.h"

namespace scenes {

bool PausedCue::Frozen() const {
  return toggle && toggle->image && toggle->gameObject().activeInHierarchy() &&
         toggle->image->sprite && toggle->image->sprite == toggle->_sprites[0];
}

void PausedCue::LateUpdate() {
  if (!cue) return;
  const bool frozen = Frozen();
  if (cue->activeSelf() != frozen) cue->SetActive(frozen);
}

}  // namespace scenes
