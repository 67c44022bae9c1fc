#pragma once
// The background music. Changing track fades the old one out in steps of 0.2
// every 0.1 s, then starts the new one at 0.6. The player's on/off choice is
// stored as "music_enabled"; off stops the music at once.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/routine.h"

namespace engine {
class AudioSource;
}

class Music : public engine::Behaviour {
 public:
  enum class Type { None = 0, MainMusic = 1 };
  using Clip = std::shared_ptr<const engine::AudioClip>;

  static constexpr const char* kEnabledKey = "music_enabled";
  /// A track always starts at this volume.
  static constexpr float kPlayingVolume = 0.6f;
  static constexpr float kFadeStep = 0.2f;
  static constexpr float kFadeStepSeconds = 0.1f;
  /// Below this the old track counts as faded out.
  static constexpr float kSilentVolume = 0.1f;

  static Music* instance;

  /// May be absent: then switching music on or off does nothing.
  engine::AudioSource* audioSource = nullptr;
  /// Indexed by Type; entry 0 is never played.
  std::vector<Clip> musicClips;
  /// The track most recently loaded.
  Type currentType = Type::None;

  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  void SetEnabled(bool enabled, bool updateMusic);

  /// Fades to `type` unless it is None or already playing.
  void Play(Type type);
  void Play() { Play(currentType); }
  /// Stops at once, without a fade.
  void Stop();

  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateSetting();
  engine::Routine ChangeTrack(Type type);
};
