/*
 * Makes sine samples in memory and gives tests an engine to play them in. Tone's samples become a
 * clip directly in ToneClip, or WavBytes and WriteFile turn samples into a file on disk. The
 * fixture loads its scene before anything else, since MakeSource creates its objects in the active
 * scene. A test then runs frames and reads what the device did through Kinds and Voice.
 */
#pragma once
// Shared pieces of the audio tests: a scene to put sources in, synthetic
// tones and a minimal WAV writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/headless_loop.h"

namespace audio_test {

inline std::vector<int16_t> Tone(double seconds, int rate = 44100, int channels = 1,
                                 double hz = 440, double amplitude = 12000) {
  // A partial frame at the end is dropped: 0.5 s at 44100 gives 22050 frames. The duration must
  // not be negative.
  size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<int16_t> out;
  out.reserve(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    // Keep the amplitude within 32767, as converting a larger double to int16_t is undefined.
    auto s = static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
    // The channels are interleaved and carry the same sample.
    for (int c = 0; c < channels; ++c) out.push_back(s);
  }
  return out;
}

inline std::shared_ptr<const engine::AudioClip> ToneClip(const std::string& name, double seconds) {
  engine::AudioClipLoad load = engine::AudioClip::FromPcm(Tone(seconds), 44100, 1, name);
  // A failed load is reported but does not stop the caller, which still gets load.clip.
  EXPECT_TRUE(load.ok()) << load.error;
  return load.clip;
}

/// Little-endian PCM WAV bytes.
inline std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int rate, int channels) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  // Copies exactly four characters, hence the space that pads "fmt ".
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own eight-byte header: 100 samples are 200 data bytes, so 236
  // here and 244 in the file.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Ends only this function on failure; the calling test runs on.
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

/// An engine with an empty active scene and a silent, recording device.
class SilentAudioScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.scenes.Register("AudioTest", [](engine::Scene&) {});
    engine_.scenes.LoadScene(0);
    device_ = std::make_unique<engine::AudioDevice>(engine_, engine::AudioDeviceOptions::Silent());
  }
  void TearDown() override {
    // The scene goes first, so its sources are unloaded while the device still exists.
    engine_.scenes.UnloadActive();
    device_.reset();
  }

  engine::Scene& scene() { return *engine_.scenes.activeScene(); }
  engine::AudioSource* MakeSource(const std::string& name,
                                  std::shared_ptr<const engine::AudioClip> clip = nullptr,
                                  bool loop = false) {
    engine::GameObject* object = scene().CreateObject(name);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    return source;
  }
  void Frames(int n) { engine::RunHeadlessFrames(engine_, n); }
  std::vector<engine::AudioEventKind> Kinds() const {
    std::vector<engine::AudioEventKind> out;
    for (const auto& e : device_->recordedEvents()) out.push_back(e.kind);
    return out;
  }
  // The result points into snapshot_ and is valid only until the next call; null means that no
  // voice has this id.
  const engine::AudioDevice::VoiceInfo* Voice(engine::AudioVoiceId id) {
    snapshot_ = device_->voices();
    for (const auto& v : snapshot_) {
      if (v.id == id) return &v;
    }
    return nullptr;
  }

  engine::Engine engine_;
  std::unique_ptr<engine::AudioDevice> device_;
  std::vector<engine::AudioDevice::VoiceInfo> snapshot_;
};

}  // namespace audio_test
