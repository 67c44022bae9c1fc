#include "framework/dialogs/ok_dialog.h"

#include "engine/game_object.h"
#include "framework/audio/sound.h"

void OkDialog::OnOkClick() {
  // The button clicks on press and again as the dialog goes.
  engine::Ref<OkDialog> self(this);
  Sound::PlayDefaultClick();
  if (onOkClick) onOkClick();
  Sound::PlayDefaultClick();
  if (self) self->Close();
}
