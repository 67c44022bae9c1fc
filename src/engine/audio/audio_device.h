#pragma once
// The audio output of the game, created in main and shared by every
// AudioSource. It owns the mixing channels (32 to begin with, more when
// overlapping sounds need them), applies the listener volume and keeps each
// playing clip alive until its channel is done with it.
//
// Two backends: our own mixer on SDL's sound card output (SDL_AUDIODRIVER=disk
// writes the mix to SDL_DISKAUDIOFILE instead), or a silent one for headless
// runs. When the sound card cannot be opened the device logs one error and
// goes silent.
// Every request from a source can be recorded with the game time, in order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/recorded_audio_event.h"
#include "engine/engine.h"

namespace engine {

class AudioBackend;

enum class AudioBackendKind { kMixer, kSilent };

struct AudioDeviceOptions {
  AudioBackendKind backend = AudioBackendKind::kMixer;
  int initialChannels = 32;
  /// Keep a record of source requests (readable through recordedEvents()).
  /// Unset: record with the silent backend only.
  std::optional<bool> record;

  static AudioDeviceOptions Silent() {
    AudioDeviceOptions o;
    o.backend = AudioBackendKind::kSilent;
    return o;
  }
};

/// One sound on the device; 0 names none.
using AudioVoiceId = uint32_t;

class AudioDevice final : public EngineSystem {
 public:
  /// Opens the output and joins `engine`'s systems (it leaves them again when
  /// destroyed). Destroy the device before the engine.
  explicit AudioDevice(Engine& engine, AudioDeviceOptions options = {});
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The backend in use: kSilent also when the mixer was asked for and failed.
  AudioBackendKind backend() const { return backend_; }
  Engine& engine() const { return engine_; }

  /// Scales every sound (0..1); takes effect at once.
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);

  /// Starts `clip` from its beginning at `gain` (0..1, before the listener
  /// volume). Returns 0 when it cannot play.
  AudioVoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
  void Stop(AudioVoiceId voice);
  void Pause(AudioVoiceId voice);
  void Resume(AudioVoiceId voice);
  void SetGain(AudioVoiceId voice, float gain);
  /// Started and not yet ended or stopped (paused voices are alive).
  bool IsAlive(AudioVoiceId voice) const;
  bool IsPaused(AudioVoiceId voice) const;
  /// Seconds into the clip (wrapping for loops); 0 for a dead voice.
  double PositionOf(AudioVoiceId voice) const;

  /// A snapshot of one voice, for tests and debugging.
  struct VoiceInfo {
    AudioVoiceId id = 0;
    std::string clipName;
    /// What the channel plays at: the voice gain times the listener volume.
    float outputGain = 0;
    bool loop = false;
    bool paused = false;
    double position = 0;
  };
  std::vector<VoiceInfo> voices() const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  int channelCount() const { return channelCount_; }

  bool recording() const { return recording_; }
  void SetRecording(bool on) { recording_ = on; }
  /// Notes a source's request with the current game time (when recording).
  void Record(RecordedAudioEvent event);
  const std::vector<RecordedAudioEvent>& recordedEvents() const { return events_; }
  void ClearRecordedEvents() { events_.clear(); }

  /// A handle that expires with the device, for sources that may outlive it.
  std::weak_ptr<AudioDevice*> handle() const { return alive_; }

  /// Frame step 1: counts the time the voices have played and lets go of the
  /// ones that have ended.
  void PollEvents(Engine& engine) override;

 private:
  struct Voice {
    AudioVoiceId id = 0;
    int channel = 0;
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
    bool loop = false;
    bool paused = false;
    double playedSeconds = 0;
  };
  Voice* Find(AudioVoiceId id);
  const Voice* Find(AudioVoiceId id) const;
  int FreeChannel();
  void Release(size_t index);

  Engine& engine_;
  std::unique_ptr<AudioBackend> output_;
  AudioBackendKind backend_ = AudioBackendKind::kSilent;
  std::vector<Voice> voices_;
  std::vector<bool> channelBusy_;
  int channelCount_ = 0;
  float listenerVolume_ = 1;
  AudioVoiceId nextId_ = 1;
  bool recording_ = false;
  std::vector<RecordedAudioEvent> events_;
  std::shared_ptr<AudioDevice*> alive_;
};

}  // namespace engine
