/*
 * Plays one-shot effects from three clip tables through one shared source. The public methods turn
 * their enum into an index and pass it to PlayOnce, which checks the table and the source. Muting
 * is a state of the source, set from the stored choice at Start and on each SetEnabled, so
 * PlayOnce does not look at it.
 */
#include "framework/audio/sound.h"

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "framework/prefs/cprefs.h"

Sound* Sound::instance = nullptr;

void Sound::Awake() {
  instance = this;
}

void Sound::Start() {
  UpdateSetting();
}

void Sound::OnDestroy() {
  // Leaves the pointer alone if another instance has since taken it.
  if (instance == this) instance = nullptr;
}

bool Sound::IsEnabled() {
  return CPrefs::GetBool(kEnabledKey, true);
}

void Sound::SetEnabled(bool enabled) {
  // Must be stored before UpdateSetting, which takes the mute state from the preferences.
  CPrefs::SetBool(kEnabledKey, enabled);
  UpdateSetting();
}

void Sound::UpdateSetting() {
  if (audioSource) audioSource->SetMute(!IsEnabled());
}

void Sound::PlayButton(Button type) {
  PlayOnce(buttonClips, static_cast<int>(type), "button");
}

void Sound::PlayRocketStartButton(ButtonStartGame type) {
  PlayOnce(buttonStartClips, static_cast<int>(type), "rocket start");
}

void Sound::CollisionAbstracle(Others type) {
  PlayOnce(otherClips, static_cast<int>(type), "effect");
}

void Sound::CollisionCharacter(Others type) {
  PlayOnce(otherClips, static_cast<int>(type), "effect");
}

void Sound::Stars(Others type) {
  PlayOnce(otherClips, static_cast<int>(type), "effect");
}

void Sound::Play(Others type, float volume) {
  if (audioSource) audioSource->SetVolume(volume);
  PlayOnce(otherClips, static_cast<int>(type), "effect");
}

void Sound::PlayDefaultClick() {
  // Without a live instance the click is skipped without a log entry.
  if (instance) instance->PlayButton(Button::Default);
}

void Sound::PlayOnce(const std::vector<Clip>& clips, int index, const char* table) {
  // A scene wired with too few clips is a mistake in the scene; say so rather
  // than read past the table.
  if (index < 0 || static_cast<size_t>(index) >= clips.size() ||
      !clips[static_cast<size_t>(index)]) {
    // With five entries in otherClips, Stars (5) ends here, as does a null entry inside the range.
    engine::Log::Error("no {} sound at index {}", table, index);
    return;
  }
  if (!audioSource) {
    engine::Log::Error("Sound has no audio source");
    return;
  }
  // The clip is passed at 1.0, leaving loudness to the source volume that Play may have set.
  audioSource->PlayOneShot(clips[static_cast<size_t>(index)], 1.0f);
}
