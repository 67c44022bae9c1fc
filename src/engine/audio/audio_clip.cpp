/*
 * Turns PCM buffers and WAV files into clips in the one format the mixer reads, 16-bit stereo at
 * 44100 Hz. Both makers check ranges first and then go through Convert, except that mono or stereo
 * PCM already at the device rate skips SDL. A failure comes back as a null clip with a message. A
 * clip made by Later carries only its length until the first samples() call runs Arrive, which
 * fills in the mutable sample buffer.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "engine/log.h"

namespace engine {

namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr int kMaxChannels = 8;

// SDL_LoadWAV hands back a buffer that must go back through SDL_FreeWAV.
struct WavBuffer {
  // Stays null when the load fails, which SDL_FreeWAV accepts, so every return from LoadWav can
  // run the destructor.
  Uint8* data = nullptr;
  ~WavBuffer() { SDL_FreeWAV(data); }
};

/// Each mono sample copied to both sides, bit for bit.
std::vector<int16_t> MonoToStereo(const std::vector<int16_t>& mono) {
  // Two samples 5, -3 become 5, 5, -3, -3.
  std::vector<int16_t> stereo(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  return stereo;
}

}  // namespace

AudioClipLoad AudioClip::FromPcm(std::vector<int16_t> samples, int sampleRate, int channels,
                                 std::string name) {
  // The channel count is checked first because the whole-frame test below divides by it.
  if (channels < 1 || channels > kMaxChannels) {
    return {nullptr, fmt::format("audio clip '{}': {} channels is not supported (1 to {})", name,
                                 channels, kMaxChannels)};
  }
  if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
    return {nullptr,
            fmt::format("audio clip '{}': sample rate {} Hz is out of range", name, sampleRate)};
  }
  if (samples.empty()) return {nullptr, fmt::format("audio clip '{}' has no samples", name)};
  // Seven samples in 2 channels leave a remainder of 1 and are refused.
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    return {nullptr, fmt::format("audio clip '{}': {} samples do not split into {}-channel frames",
                                 name, samples.size(), channels)};
  }
  if (channels == kChannels && sampleRate == kSampleRate) {
    return {std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples))),
            {}};
  }
  if (channels == 1 && sampleRate == kSampleRate) {
    // The common case (synthesised effects).
    return {std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), MonoToStereo(samples))),
            {}};
  }
  // The samples stay owned by this call; Convert copies the bytes before it changes them.
  return Convert(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * sizeof(int16_t),
                 AUDIO_S16SYS, channels, sampleRate, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::Later(std::string name, int frameCount,
                                                  std::function<std::vector<int16_t>()> mono,
                                                  std::function<bool()> ready) {
  // The constructor derives the frame count from the empty buffer, giving 0, so the promised count
  // has to be set afterwards.
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), {}));
  clip->frames_ = std::max(frameCount, 0);
  clip->mono_ = std::move(mono);
  clip->ready_ = std::move(ready);
  return clip;
}

void AudioClip::Arrive() const {
  std::vector<int16_t> mono = mono_();
  // Dropping the maker marks the clip as arrived, so samples() does not call it again, and frees
  // whatever it captured.
  mono_ = nullptr;
  // length() has been answering from the promised count, so a sound of another size is replaced by
  // silence of exactly that length.
  if (mono.size() != static_cast<size_t>(frames_)) {
    Log::Error("Sound {} was made with {} samples instead of {}: it plays silent", name_,
               mono.size(), frames_);
    mono.assign(static_cast<size_t>(frames_), 0);
  }
  samples_ = MonoToStereo(mono);
}

AudioClipLoad AudioClip::LoadWav(const std::string& path) {
  // A path such as sfx/click.wav gives the name click.
  std::string name = std::filesystem::path(path).stem().string();
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    return {nullptr, fmt::format("cannot open sound file '{}': {}", path, SDL_GetError())};
  }
  SDL_AudioSpec spec{};
  WavBuffer wav;
  Uint32 bytes = 0;
  // freesrc = 1: SDL closes the file whether or not the load succeeds.
  if (!SDL_LoadWAV_RW(file, 1, &spec, &wav.data, &bytes)) {
    return {nullptr,
            fmt::format("sound file '{}' is not a usable WAV file: {}", path, SDL_GetError())};
  }
  if (bytes == 0) return {nullptr, fmt::format("sound file '{}' has no samples", path)};
  if (spec.channels < 1 || spec.channels > kMaxChannels || spec.freq < kMinSampleRate ||
      spec.freq > kMaxSampleRate) {
    return {nullptr, fmt::format("sound file '{}': {} channels at {} Hz is not supported", path,
                                 spec.channels, spec.freq)};
  }
  return Convert(wav.data, bytes, spec.format, spec.channels, spec.freq, std::move(name));
}

AudioClipLoad AudioClip::Convert(const uint8_t* data, size_t bytes, uint16_t format, int channels,
                                 int sampleRate, std::string name) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), sampleRate, AUDIO_S16SYS,
                        kChannels, kSampleRate) < 0) {
    return {nullptr, fmt::format("audio clip '{}' cannot be converted: {}", name, SDL_GetError())};
  }
  // SDL takes the length as an int and may need len_mult times that space. With len_mult 4, the
  // longest input accepted is 536870911 bytes.
  if (bytes > static_cast<size_t>(INT32_MAX / (cvt.len_mult > 0 ? cvt.len_mult : 1))) {
    return {nullptr, fmt::format("audio clip '{}' is too long", name)};
  }
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place, so the buffer is sized for the largest intermediate stage and not just
  // the input.
  std::vector<uint8_t> work(bytes * static_cast<size_t>(cvt.len_mult));
  std::memcpy(work.data(), data, bytes);
  cvt.buf = work.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    return {nullptr, fmt::format("audio clip '{}' cannot be converted: {}", name, SDL_GetError())};
  }
  // When no conversion is needed SDL_ConvertAudio is not run, so the input size is used instead of
  // len_cvt.
  size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
  // Keep whole stereo frames only.
  size_t frames = outBytes / (sizeof(int16_t) * kChannels);
  // A stereo frame takes 4 bytes: 10 bytes give 2 frames and the last 2 bytes are dropped, while 3
  // bytes give none.
  if (frames == 0) return {nullptr, fmt::format("audio clip '{}' is too short to play", name)};
  std::vector<int16_t> samples(frames * kChannels);
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
  return {std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples))), {}};
}

}  // namespace engine
