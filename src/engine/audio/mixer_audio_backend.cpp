#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/alsa_messages.h"
#include "engine/audio/audio_backend.h"
#include "engine/log.h"

// The game only plays PCM it made itself, so it mixes its channels on SDL's
// audio thread by itself rather than through a mixing library that would load
// a decoder for every music and sound format there is. Each channel is added
// onto the buffer in channel order with SDL_MixAudioFormat at its volume, and
// a loop shorter than a buffer is repeated until the buffer is full.

namespace engine {

namespace {

// One output per process: a second device would play over the first.
bool deviceOpen = false;

// Frames per mixed buffer: about 23 ms at 44.1 kHz, short enough that volume
// changes made every frame are heard as a smooth fade.
constexpr int kBufferFrames = 1024;

constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;

int ToMixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
}

/// What the audio thread reads of one channel. Changed only with the device
/// locked.
struct Voice {
  const Uint8* samples = nullptr;  // the clip's bytes; null on an idle channel
  int length = 0;                  // bytes in the clip
  int left = 0;                    // bytes still to play before the end or the next pass
  bool loop = false;
  bool paused = false;
  int volume = SDL_MIX_MAXVOLUME;

  bool sounding() const { return samples && (left > 0 || loop); }
};

class MixerAudioBackend final : public AudioBackend {
 public:
  MixerAudioBackend() = default;

  ~MixerAudioBackend() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the audio thread
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
  }

  /// Opens the device and starts it; false (and `error`) when there is none.
  bool Open(int channels, std::string& error) {
    EnsureChannels(channels);
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = kFormat;
    want.channels = static_cast<Uint8>(AudioClip::kChannels);
    want.samples = kBufferFrames;
    want.callback = &MixerAudioBackend::Mix;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void EnsureChannels(int count) override {
    if (count <= static_cast<int>(voices_.size())) return;
    Locked lock(device_);
    voices_.resize(static_cast<size_t>(count));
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
    Locked lock(device_);
    voices_[static_cast<size_t>(channel)] = {};
  }

  void Pause(int channel) override {
    waiting_[static_cast<size_t>(channel)].paused = true;
    Locked lock(device_);
    Voice& voice = voices_[static_cast<size_t>(channel)];
    if (voice.sounding()) voice.paused = true;
  }
  void Resume(int channel) override {
    waiting_[static_cast<size_t>(channel)].paused = false;
    Locked lock(device_);
    voices_[static_cast<size_t>(channel)].paused = false;
  }
  void SetGain(int channel, float gain) override {
    waiting_[static_cast<size_t>(channel)].gain = gain;
    Locked lock(device_);
    voices_[static_cast<size_t>(channel)].volume = ToMixVolume(gain);
  }

  bool Ended(int channel, double /*playedSeconds*/, const AudioClip& /*clip*/,
             bool /*loop*/) override {
    Waiting& waiting = waiting_[static_cast<size_t>(channel)];
    if (waiting.clip) {
      if (!waiting.clip->ready()) return false;
      const Waiting start = waiting;
      waiting = {};
      if (!StartNow(channel, *start.clip, start.gain, true, start.paused)) return true;
    }
    // A paused channel still counts as playing.
    Locked lock(device_);
    return !voices_[static_cast<size_t>(channel)].sounding();
  }

 private:
  /// A loop asked for before its clip was ready.
  struct Waiting {
    const AudioClip* clip = nullptr;
    float gain = 0;
    bool paused = false;
  };

  /// Keeps the audio thread out while the channels change.
  class Locked {
   public:
    explicit Locked(SDL_AudioDeviceID device) : device_(device) {
      if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~Locked() {
      if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    SDL_AudioDeviceID device_;
  };

  bool StartNow(int channel, const AudioClip& clip, float gain, bool loop, bool paused = false) {
    // The voice only points at the clip's samples; the device keeps the clip
    // alive until this channel is halted.
    const std::vector<int16_t>& samples = clip.samples();
    const size_t bytes = samples.size() * sizeof(int16_t);
    if (bytes == 0 || bytes > static_cast<size_t>(INT32_MAX)) {
      Log::Error("Audio: clip '{}' cannot be played: {} bytes of sound", clip.name(), bytes);
      return false;
    }
    Locked lock(device_);
    Voice& voice = voices_[static_cast<size_t>(channel)];
    voice.samples = reinterpret_cast<const Uint8*>(samples.data());
    voice.length = static_cast<int>(bytes);
    voice.left = voice.length;
    voice.loop = loop;
    voice.paused = paused;
    voice.volume = ToMixVolume(gain);
    return true;
  }

  /// Fills one buffer on SDL's audio thread, the device locked.
  static void SDLCALL Mix(void* self, Uint8* stream, int len) {
    SDL_memset(stream, 0, static_cast<size_t>(len));
    for (Voice& voice : static_cast<MixerAudioBackend*>(self)->voices_) {
      if (!voice.samples || voice.paused) continue;
      int index = 0;
      while (voice.left > 0 && index < len) {
        const int mixable = std::min(voice.left, len - index);
        SDL_MixAudioFormat(stream + index, voice.samples + (voice.length - voice.left), kFormat,
                           static_cast<Uint32>(mixable), voice.volume);
        voice.left -= mixable;
        index += mixable;
      }
      // A loop at its end starts again, as often as the buffer needs.
      while (voice.loop && index < len) {
        const int mixable = std::min(voice.length, len - index);
        SDL_MixAudioFormat(stream + index, voice.samples, kFormat, static_cast<Uint32>(mixable),
                           voice.volume);
        voice.left = voice.length - mixable;
        index += mixable;
      }
      if (voice.loop && voice.left == 0) voice.left = voice.length;
    }
  }

  SDL_AudioDeviceID device_ = 0;
  std::vector<Voice> voices_;
  std::vector<Waiting> waiting_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudioBackend(int channels, std::string& error) {
  if (deviceOpen) {
    error = "an audio device is already open";
    return nullptr;
  }
  RouteAlsaMessagesToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto backend = std::make_unique<MixerAudioBackend>();
  deviceOpen = true;
  if (!backend->Open(channels, error)) return nullptr;  // the backend quits the subsystem
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Debug("Audio: device open on driver '{}' ({} Hz, {} channels, {} voices)",
             driver ? driver : "?", AudioClip::kSampleRate, AudioClip::kChannels, channels);
  return backend;
}

}  // namespace engine
