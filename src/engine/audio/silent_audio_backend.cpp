/*
 * Stands in for a sound device and makes no sound: every start succeeds and no channel state is
 * kept, so whether a clip is over is judged purely from the played seconds the caller passes in.
 */
#include "engine/audio/audio_backend.h"

namespace engine {

namespace {

class SilentAudioBackend final : public AudioBackend {
 public:
  void EnsureChannels(int /*count*/) override {}
  bool Start(int /*channel*/, const AudioClip& /*clip*/, float /*gain*/, bool /*loop*/) override {
    return true;
  }
  void Halt(int /*channel*/) override {}
  void Pause(int /*channel*/) override {}
  void Resume(int /*channel*/) override {}
  void SetGain(int /*channel*/, float /*gain*/) override {}
  bool Ended(int /*channel*/, double playedSeconds, const AudioClip& clip, bool loop) override {
    // A loop never ends; a zero-length clip has ended at 0 seconds.
    return !loop && playedSeconds >= clip.length();
  }
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentAudioBackend() {
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
