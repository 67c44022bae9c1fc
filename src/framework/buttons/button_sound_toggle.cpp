/*
 * Shows the stored sound choice at start and, on each click, hands the new state to the live Sound
 * or straight to the preferences.
 */
#include "framework/buttons/button_sound_toggle.h"

#include "framework/audio/sound.h"
#include "framework/prefs/cprefs.h"

void ButtonSoundToggle::Start() {
  MyButton::Start();
  isOn = Sound::IsEnabled();
  UpdateButtons();
}

void ButtonSoundToggle::OnButtonClick() {
  // Runs before IsOn() is read and before the mute changes.
  TButton::OnButtonClick();
  if (Sound::instance) {
    Sound::instance->SetEnabled(IsOn());
  } else {
    CPrefs::SetBool(Sound::kEnabledKey, IsOn());
  }
}
