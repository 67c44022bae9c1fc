#pragma once
// The game's sound effects: button clicks, the rocket start and the effects
// of a run, all through one source. The player's on/off choice is stored as
// "sound_enabled"; when off the source is muted rather than each call gated.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"

namespace engine {
class AudioSource;
}

class Sound : public engine::Behaviour {
 public:
  enum class Button { Default = 0 };
  enum class ButtonStartGame { StartGame = 0 };
  enum class Others {
    Failed = 0,
    Complete = 1,
    Break = 2,
    Die = 3,
    Collision = 4,
    Stars = 5,
    CollisionCharacter = 6,
  };
  using Clip = std::shared_ptr<const engine::AudioClip>;

  static constexpr const char* kEnabledKey = "sound_enabled";
  static Sound* instance;

  engine::AudioSource* audioSource = nullptr;
  std::vector<Clip> buttonClips;
  std::vector<Clip> buttonStartClips;
  /// Indexed by Others; needs an entry for each.
  std::vector<Clip> otherClips;

  /// "sound_enabled", on when never stored.
  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  void SetEnabled(bool enabled);
  /// Mutes the source when sound is off.
  void UpdateSetting();

  void PlayButton(Button type);
  void PlayRocketStartButton(ButtonStartGame type);
  void CollisionAbstracle(Others type);
  void CollisionCharacter(Others type);
  void Stars(Others type);
  /// Sets the source volume (kept for every later effect), then plays.
  void Play(Others type, float volume);

  /// The Default click on the live instance, if there is one.
  static void PlayDefaultClick();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayOnce(const std::vector<Clip>& clips, int index, const char* table);
};
