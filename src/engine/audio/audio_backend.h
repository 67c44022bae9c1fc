#pragma once
// What AudioDevice needs from whatever produces the sound: numbered mixing
// channels that play one clip each. The device decides which channel a sound
// gets and keeps the clip alive while its channel may still read it.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Makes channels 0 .. count-1 usable (never shrinks).
  virtual void EnsureChannels(int count) = 0;
  /// Starts `clip` on `channel` from its beginning at `gain` (0..1).
  /// Returns false when the channel could not start.
  virtual bool Start(int channel, const AudioClip& clip, float gain, bool loop) = 0;
  /// Silences `channel` and lets go of its clip.
  virtual void Halt(int channel) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  /// Takes effect from the next mixed buffer.
  virtual void SetGain(int channel, float gain) = 0;
  /// Whether the sound on `channel` has come to its end by itself, given how
  /// long it has played unpaused.
  virtual bool Ended(int channel, double playedSeconds, const AudioClip& clip, bool loop) = 0;
};

/// Plays nothing; a sound ends when its length has played.
std::unique_ptr<AudioBackend> MakeSilentAudioBackend();

/// Opens the sound card through SDL at the clip format and mixes the
/// channels itself. Returns null
/// (and sets `error`) when there is no usable device.
std::unique_ptr<AudioBackend> OpenMixerAudioBackend(int channels, std::string& error);

}  // namespace engine
