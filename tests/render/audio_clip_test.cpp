// Making clips: conversion to the device format and clear errors on bad input.
#include <filesystem>

#include "audio_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

TEST(AudioClip, MonoPcmBecomesStereoAtTheDeviceRate) {
  // The values include both ends of the 16-bit range. At the device's own rate they must come
  // through unchanged, with no resampling or gain.
  std::vector<int16_t> mono = {0, 1000, -1000, 32767, -32768};
  auto load = AudioClip::FromPcm(mono, 44100, 1, "Click");
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_EQ(load.clip->name(), "Click");
  ASSERT_EQ(load.clip->frameCount(), 5);
  for (size_t i = 0; i < mono.size(); ++i) {
    // Samples are interleaved, left then right, so mono sample i lands at 2i and 2i + 1; five
    // frames hold ten values.
    EXPECT_EQ(load.clip->samples()[2 * i], mono[i]);
    EXPECT_EQ(load.clip->samples()[2 * i + 1], mono[i]);
  }
}

TEST(AudioClip, OtherRatesAreResampledToTheSameLength) {
  for (int rate : {22050, 48000}) {
    SCOPED_TRACE(rate);
    auto load = AudioClip::FromPcm(audio_test::Tone(0.5, rate, 2), rate, 2, "Tone");
    ASSERT_TRUE(load.ok()) << load.error;
    // A resampler may gain or lose a few frames at the edges; 0.01 s allows 441 at 44100 Hz. The
    // even count below means no half stereo frame is left over.
    EXPECT_NEAR(load.clip->length(), 0.5, 0.01);
    EXPECT_EQ(load.clip->samples().size() % 2, 0u);
  }
}

TEST(AudioClip, BadPcmIsRefusedWithAReason) {
  struct Case {
    std::vector<int16_t> samples;
    int rate;
    int channels;
    const char* mentions;
  };
  // Each row breaks one rule. Three samples can't be split into two-channel frames, and zero
  // channels or a zero rate would otherwise end up as a divisor.
  const Case cases[] = {
      {{}, 44100, 1, "no samples"},
      {{1, 2, 3}, 44100, 2, "frames"},
      {{1, 2}, 44100, 0, "channels"},
      {{1, 2}, 0, 1, "sample rate"},
  };
  for (const Case& c : cases) {
    auto load = AudioClip::FromPcm(c.samples, c.rate, c.channels, "Bad");
    EXPECT_FALSE(load.ok());
    EXPECT_NE(load.error.find(c.mentions), std::string::npos) << load.error;
  }
}

class AudioClipWav : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and the process id keep tests that run side by side out of each other's
    // directory, which TearDown deletes whole.
    dir_ = fs::temp_directory_path() /
           ("nimbora_wav_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(AudioClipWav, LoadsAndNamesAFile) {
  std::string path = PathOf("Stars.wav");
  // Mono at half the device rate, so loading has to both spread and resample. The clip takes its
  // name from the file, without directory or extension.
  audio_test::WriteFile(path, audio_test::WavBytes(audio_test::Tone(0.25, 22050, 1), 22050, 1));
  auto load = AudioClip::LoadWav(path);
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_EQ(load.clip->name(), "Stars");
  EXPECT_NEAR(load.clip->length(), 0.25, 0.01);
}

TEST_F(AudioClipWav, MissingOrBrokenFilesGiveAnErrorNamingThePath) {
  auto good = audio_test::WavBytes(audio_test::Tone(0.1), 44100, 1);
  // In the usual WAV layout the format fields run from byte 20 to byte 36, so 30 bytes break off
  // inside them, before any sound data.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
  std::vector<uint8_t> notWav = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  std::vector<uint8_t> wrongFormat = good;
  wrongFormat[20] = 0x55;  // a format tag SDL does not decode

  struct Case {
    const char* file;
    std::optional<std::vector<uint8_t>> bytes;  // none: the file is not there
  };
  const Case cases[] = {{"missing.wav", std::nullopt},
                        {"empty.wav", std::vector<uint8_t>{}},
                        {"text.wav", notWav},
                        {"truncated.wav", truncated},
                        {"format.wav", wrongFormat}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = PathOf(c.file);
    if (c.bytes) audio_test::WriteFile(path, *c.bytes);
    auto load = AudioClip::LoadWav(path);
    EXPECT_FALSE(load.ok());
    // The full path, and not just the file name, must be in the error, whichever stage failed.
    EXPECT_NE(load.error.find(path), std::string::npos) << load.error;
  }
}

}  // namespace
