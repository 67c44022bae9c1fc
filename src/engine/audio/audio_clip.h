#pragma once
// A sound ready for the mixer: 16-bit stereo PCM at the device rate, converted
// once when the clip is made. Clips are immutable and shared: any number of
// sources may play the same clip at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

/// The outcome of making a clip: the clip, or why there is none.
struct AudioClipLoad {
  std::shared_ptr<const AudioClip> clip;
  std::string error;
  bool ok() const { return clip != nullptr; }
};

class AudioClip {
 public:
  /// The format every clip is converted to and the device is opened with.
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  /// Converts interleaved 16-bit PCM (`channels` of 1 to 8, any rate from
  /// 1000 Hz up) to the device format. Fails on an empty buffer, a buffer
  /// that is not a whole number of frames, or a rate or channel count out of
  /// range.
  static AudioClipLoad FromPcm(std::vector<int16_t> samples, int sampleRate, int channels,
                               std::string name = {});
  /// Reads a WAV file (any format SDL can decode) and converts it. The clip is
  /// named after the file without its folder and extension. A missing,
  /// unreadable or malformed file gives an error naming the path.
  static AudioClipLoad LoadWav(const std::string& path);
  /// A clip whose length is known now and whose sound comes later: `mono`
  /// hands over `frameCount` mono samples at kSampleRate when the samples
  /// are first asked for (a silent device never asks), and `ready` tells
  /// whether that can happen without making them first.
  static std::shared_ptr<const AudioClip> Later(std::string name, int frameCount,
                                                std::function<std::vector<int16_t>()> mono,
                                                std::function<bool()> ready);

  const std::string& name() const { return name_; }
  /// Interleaved stereo samples at kSampleRate.
  const std::vector<int16_t>& samples() const {
    if (mono_) Arrive();
    return samples_;
  }
  /// Whether the samples are there, or can be had without making them.
  bool ready() const { return !mono_ || !ready_ || ready_(); }
  int frameCount() const { return frames_; }
  /// Seconds of sound.
  double length() const { return static_cast<double>(frameCount()) / kSampleRate; }

 private:
  AudioClip(std::string name, std::vector<int16_t> samples)
      : name_(std::move(name)),
        samples_(std::move(samples)),
        frames_(static_cast<int>(samples_.size() / kChannels)) {}
  /// Takes the later sound and spreads it to both sides.
  void Arrive() const;
  /// Converts raw bytes of an SDL audio format to the device format.
  static AudioClipLoad Convert(const uint8_t* data, size_t bytes, uint16_t format, int channels,
                               int sampleRate, std::string name);

  std::string name_;
  mutable std::vector<int16_t> samples_;
  int frames_ = 0;
  mutable std::function<std::vector<int16_t>()> mono_;
  std::function<bool()> ready_;
};

}  // namespace engine
