/*
 * Sets the switches from the current settings at start and writes them back when the player
 * answers. The base class runs the callbacks installed here, then closes the dialog.
 */
#include "framework/dialogs/pause_dialog.h"

#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/core/widgets.h"
#include "framework/utils/cutils.h"

void PauseDialog::Start() {
  YesNoDialog::Start();
  // Replaces any answer callbacks assigned before Start ran.
  onYesClick = [this] { MenuClick(); };
  onNoClick = [this] { ContinueClick(); };
  if (music) framework::SetToggleOn(*music, Music::IsEnabled());
  if (sound) framework::SetToggleOn(*sound, Sound::IsEnabled());
}

void PauseDialog::SaveSetting() {
  if (music && Music::instance) Music::instance->SetEnabled(framework::IsToggleOn(*music), true);
  if (sound && Sound::instance) Sound::instance->SetEnabled(framework::IsToggleOn(*sound));
}

void PauseDialog::ContinueClick() {
  SaveSetting();
}

void PauseDialog::MenuClick() {
  SaveSetting();
  CUtils::LoadScene(0, false);
}

void PauseDialog::GotoMenu() {
  MenuClick();
}

// Only clicks; a flipped switch takes effect when an answer calls SaveSetting.
void PauseDialog::OnToggleChanged() {
  Sound::PlayDefaultClick();
}
