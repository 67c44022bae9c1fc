#include "framework/dialogs/yes_no_dialog.h"

#include "engine/game_object.h"
#include "framework/audio/sound.h"

namespace {

// Runs an answer's callback, then clicks and closes unless the callback took
// the dialog away (a scene change outside a frame destroys it at once).
void Answer(YesNoDialog& dialog, const std::function<void()>& callback) {
  engine::Ref<YesNoDialog> self(&dialog);
  if (callback) callback();
  Sound::PlayDefaultClick();
  if (self) self->Close();
}

}  // namespace

void YesNoDialog::OnYesClick() {
  Answer(*this, onYesClick);
}

void YesNoDialog::OnNoClick() {
  Answer(*this, onNoClick);
}
