/*
 * Plays one music track at a time through a single source and follows the stored on/off choice.
 * Play starts the ChangeTrack routine, which fades, swaps the clip and restarts; SetEnabled stores
 * the choice first, because UpdateSetting reads it back.
 */
#include "framework/audio/music.h"

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "framework/prefs/cprefs.h"

Music* Music::instance = nullptr;

void Music::Awake() {
  instance = this;
}

void Music::OnDestroy() {
  // An older instance going away must not clear the pointer of a newer one.
  if (instance == this) instance = nullptr;
}

bool Music::IsEnabled() {
  return CPrefs::GetBool(kEnabledKey, true);
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
  CPrefs::SetBool(kEnabledKey, enabled);
  if (updateMusic) UpdateSetting();
}

void Music::UpdateSetting() {
  if (!audioSource) return;
  if (!IsEnabled()) {
    audioSource->Stop();
  } else {
    // The source was stopped when music went off, so Play does not return early for the same
    // track.
    Play(currentType);
  }
}

void Music::Play(Type type) {
  if (type == Type::None) return;
  if (!audioSource) {
    engine::Log::Error("Music has no audio source");
    return;
  }
  if (type == currentType && audioSource->isPlaying()) return;
  StartRoutine(ChangeTrack(type));
}

void Music::Stop() {
  if (audioSource) audioSource->Stop();
}

engine::Routine Music::ChangeTrack(Type type) {
  // From 0.6 the volume goes to 0.4, 0.2 and about 0, which takes three waits, or 0.3 s. Only the
  // volume is tested, so a silent source at 0.6 waits as long.
  while (audioSource->volume() >= kSilentVolume) {
    audioSource->SetVolume(audioSource->volume() - kFadeStep);
    co_await engine::Wait(kFadeStepSeconds);
  }
  audioSource->Stop();
  currentType = type;
  auto index = static_cast<size_t>(type);
  if (index < musicClips.size()) {
    audioSource->SetClip(musicClips[index]);
  } else {
    engine::Log::Error("no music clip for track {}", static_cast<int>(type));
  }
  // The clip is loaded even with music off, so switching it on later plays it.
  if (IsEnabled()) audioSource->Play();
  audioSource->SetVolume(kPlayingVolume);
}
