#pragma once
// One thing a source asked of the audio device, as the device noted it. Tests
// and headless runs read these to hear what the game would have played.
// Stop, pause and unpause are noted as asked, even when nothing was sounding;
// volume and mute only when they change.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class AudioEventKind {
  kPlay,            // a source started its clip from the beginning
  kPlayOneShot,     // an overlapping effect on a source
  kStop,            // a source stopped all its sound (also when disabled or destroyed)
  kPause,           // a source paused all its sound
  kUnPause,         // a paused source went on where it stopped
  kVolume,          // a source's volume changed
  kMute,            // a source's mute switch changed
  kListenerVolume,  // the global listener volume changed
};

std::string_view AudioEventKindName(AudioEventKind kind);

struct RecordedAudioEvent {
  AudioEventKind kind = AudioEventKind::kPlay;
  /// The clip started (plays and one-shots) or the source's clip; may be empty.
  std::string clipName;
  /// The name of the source's object; empty for the listener.
  std::string sourceName;
  /// Plays: the source volume times the one-shot scale. Volume events: the
  /// new volume. Listener events: the listener volume.
  float volume = 1;
  bool loop = false;
  /// Whether the source was muted (a muted sound plays, silently).
  bool muted = false;
  /// Game (scaled) time and frame number when it happened.
  double time = 0;
  int64_t frame = 0;
};

}  // namespace engine
