#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/log.h"

namespace engine {

namespace {

// SDL_mixer has one output per process; a second device would fight the first
// over its channels.
bool mixerOpen = false;

// Frames per mixed buffer: about 23 ms at 44.1 kHz, short enough that volume
// changes made every frame are heard as a smooth fade.
constexpr int kBufferFrames = 1024;

int ToMixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerAudioBackend final : public AudioBackend {
 public:
  explicit MixerAudioBackend(int channels) { EnsureChannels(channels); }

  ~MixerAudioBackend() override {
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : chunks_) {
      Mix_FreeChunk(chunk);
      chunk = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
  }

  void EnsureChannels(int count) override {
    if (count <= static_cast<int>(chunks_.size())) return;
    Mix_AllocateChannels(count);
    chunks_.resize(static_cast<size_t>(count), nullptr);
    waiting_.resize(static_cast<size_t>(count));
  }

  bool Start(int channel, const AudioClip& clip, float gain, bool loop) override {
    Halt(channel);
    if (loop && !clip.ready()) {
      // Music still being made: the game goes on, and the loop starts on
      // the first frame after it is ready.
      waiting_[static_cast<size_t>(channel)] = {&clip, gain, false};
      return true;
    }
    return StartNow(channel, clip, gain, loop);
  }

  void Halt(int channel) override {
    waiting_[static_cast<size_t>(channel)] = {};
    Mix_Chunk*& chunk = chunks_[static_cast<size_t>(channel)];
    if (!chunk) return;
    Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk);
    chunk = nullptr;
  }

  void Pause(int channel) override {
    waiting_[static_cast<size_t>(channel)].paused = true;
    Mix_Pause(channel);
  }
  void Resume(int channel) override {
    waiting_[static_cast<size_t>(channel)].paused = false;
    Mix_Resume(channel);
  }
  void SetGain(int channel, float gain) override {
    waiting_[static_cast<size_t>(channel)].gain = gain;
    Mix_Volume(channel, ToMixVolume(gain));
  }

  bool Ended(int channel, double /*playedSeconds*/, const AudioClip& /*clip*/,
             bool /*loop*/) override {
    Waiting& waiting = waiting_[static_cast<size_t>(channel)];
    if (waiting.clip) {
      if (!waiting.clip->ready()) return false;
      const Waiting start = waiting;
      waiting = {};
      if (!StartNow(channel, *start.clip, start.gain, true)) return true;
      if (start.paused) Mix_Pause(channel);
    }
    // A paused channel still counts as playing.
    return Mix_Playing(channel) == 0;
  }

 private:
  /// A loop asked for before its clip was ready.
  struct Waiting {
    const AudioClip* clip = nullptr;
    float gain = 0;
    bool paused = false;
  };

  bool StartNow(int channel, const AudioClip& clip, float gain, bool loop) {
    // The chunk only points at the clip's samples; the device keeps the clip
    // alive until this channel is halted.
    auto* data = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples().data()));
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(data, static_cast<Uint32>(clip.samples().size() * sizeof(int16_t)));
    if (!chunk) {
      Log::Error("Audio: clip '{}' cannot be played: {}", clip.name(), Mix_GetError());
      return false;
    }
    Mix_Volume(channel, ToMixVolume(gain));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
      Log::Error("Audio: clip '{}' cannot be played: {}", clip.name(), Mix_GetError());
      Mix_FreeChunk(chunk);
      return false;
    }
    chunks_[static_cast<size_t>(channel)] = chunk;
    return true;
  }

  std::vector<Mix_Chunk*> chunks_;
  std::vector<Waiting> waiting_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudioBackend(int channels, std::string& error) {
  if (mixerOpen) {
    error = "an audio device is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, kBufferFrames,
                          nullptr, 0) < 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mixerOpen = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Debug("Audio: device open on driver '{}' ({} Hz, {} channels, {} voices)",
             driver ? driver : "?", AudioClip::kSampleRate, AudioClip::kChannels, channels);
  return std::make_unique<MixerAudioBackend>(channels);
}

}  // namespace engine
