/*
 * Presets both switches from the current settings at start and applies them again on each flip.
 */
#include "framework/dialogs/settings_dialog.h"

#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/core/widgets.h"

void SettingsDialog::Start() {
  Dialog::Start();
  if (music) framework::SetToggleOn(*music, Music::IsEnabled());
  if (sound) framework::SetToggleOn(*sound, Sound::IsEnabled());
}

// One handler serves both switches, so both are written; the click follows the new sound setting.
void SettingsDialog::OnToggleChanged() {
  if (music && Music::instance) Music::instance->SetEnabled(framework::IsToggleOn(*music), true);
  if (sound && Sound::instance) Sound::instance->SetEnabled(framework::IsToggleOn(*sound));
  Sound::PlayDefaultClick();
}

void SettingsDialog::CloseClick() {
  Sound::PlayDefaultClick();
  Close();
}
