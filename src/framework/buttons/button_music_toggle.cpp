/*
 * Loads the stored music choice into the toggle at start and writes it back on each click, through
 * the live Music if there is one.
 */
#include "framework/buttons/button_music_toggle.h"

#include "framework/audio/music.h"
#include "framework/prefs/cprefs.h"

void ButtonMusicToggle::Start() {
  MyButton::Start();
  isOn = Music::IsEnabled();
  UpdateButtons();
}

void ButtonMusicToggle::OnButtonClick() {
  TButton::OnButtonClick();
  if (Music::instance) {
    Music::instance->SetEnabled(IsOn(), true);
  } else {
    // Stored under the same key, so a Music created later reads this choice.
    CPrefs::SetBool(Music::kEnabledKey, IsOn());
  }
}
