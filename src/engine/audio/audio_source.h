#pragma once
// A sound emitter on a scene object: its own clip (played, paused, looped)
// plus any number of overlapping one-shot effects. Volume and mute apply to
// everything the source plays and take effect at once, so a caller can fade
// by changing the volume every frame. Disabling or destroying the source
// stops all its sound.
//
// The source plays through the AudioDevice among the engine's systems (or
// the one given with SetDevice). Without a device it stays silent and says
// so once in the error log.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  /// Start the clip whenever the source becomes enabled (scene data).
  bool playOnAwake = true;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// Changes the clip for the next Play(); what plays now goes on.
  void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

  float volume() const { return volume_; }
  /// 0..1 (clamped); heard at once on everything the source plays.
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  /// A muted source keeps playing its clip, silently. One-shots are fire and
  /// forget: the mute silences those started from now on, and one already
  /// sounding (the click of the very switch that mutes) plays out.
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  /// Applies from the next Play().
  void SetLoop(bool loop) { loop_ = loop; }

  /// Starts the clip from its beginning, replacing what the clip was playing
  /// (one-shots go on). On a paused source it continues where it stopped,
  /// like UnPause().
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Holds the clip and the one-shots where they are.
  void Pause();
  /// Continues what Pause() held, from where it stopped.
  void UnPause();
  /// Plays `clip` once over whatever else sounds, at volume × `volumeScale`.
  /// One-shots never interrupt each other or the clip.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  /// The clip is playing (not paused, not ended).
  bool isPlaying() const;
  /// Seconds into the clip; held while paused.
  double time() const;

  /// The device voice of the clip (0 when none has been started).
  AudioVoiceId clipVoice() const { return clipVoice_; }

  /// Plays through `device` instead of the engine's.
  void SetDevice(AudioDevice* device);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioDevice* Device();
  AudioDevice* DeviceIfOpen() const;
  float Gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void Note(AudioEventKind kind, const std::string& clipName, float volume, bool loop);
  /// Forgets one-shots that have ended.
  void PruneOneShots();
  void StopAll(bool note);

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  bool paused_ = false;
  bool warnedNoDevice_ = false;
  AudioVoiceId clipVoice_ = 0;
  struct OneShot {
    AudioVoiceId voice;
    float scale;
    /// Started while muted: silent for its whole life.
    bool silent;
  };
  float OneShotGain(const OneShot& s) const { return s.silent ? 0.0f : volume_ * s.scale; }
  std::vector<OneShot> oneShots_;
  std::weak_ptr<AudioDevice*> device_;
};

}  // namespace engine
