// The audio device itself: backend choice and its fallback, and the mixer
// writing real samples through SDL's disk driver.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "audio_test_support.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A machine without a sound card is no failure of the game: one line at info
// says the game plays silently.
TEST(AudioDevice, FallsBackToSilentSayingSoOnceWhenNoSoundCardOpens) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  std::vector<std::string> errors, notes;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::kError) errors.emplace_back(text);
    if (level == engine::LogLevel::kInfo) notes.emplace_back(text);
  });
  engine::Engine engine;
  {
    engine::AudioDevice device(engine);
    EXPECT_EQ(device.backend(), engine::AudioBackendKind::kSilent);
    EXPECT_TRUE(device.recording());
    EXPECT_EQ(engine.GetSystem<engine::AudioDevice>(), &device);

    // Still usable: sounds live for their length, as on the silent backend.
    engine::AudioVoiceId voice = device.Play(audio_test::ToneClip("Click", 0.05), 1, false);
    EXPECT_TRUE(device.IsAlive(voice));
    engine::RunHeadlessFrames(engine, 5);
    EXPECT_FALSE(device.IsAlive(voice));
  }
  engine::Log::SetSink({});
  EXPECT_EQ(engine.GetSystem<engine::AudioDevice>(), nullptr) << "device left the engine";
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("silent"), std::string::npos) << notes[0];
}

// A clip whose sound comes later: a silent device plays it for its length
// without ever making it.
TEST(AudioDevice, SilentDeviceNeverMakesALaterClip) {
  engine::Engine engine;
  engine::AudioDevice device(engine, engine::AudioDeviceOptions::Silent());
  int made = 0;
  auto clip = engine::AudioClip::Later(
      "Effect", 4410,
      [&made] {
        ++made;
        return audio_test::Tone(0.1);
      },
      [] { return false; });
  EXPECT_DOUBLE_EQ(clip->length(), 0.1);
  engine::AudioVoiceId voice = device.Play(clip, 1, false);
  EXPECT_TRUE(device.IsAlive(voice));
  engine::RunHeadlessFrames(engine, 3);
  EXPECT_TRUE(device.IsAlive(voice));
  engine::RunHeadlessFrames(engine, 5);
  EXPECT_FALSE(device.IsAlive(voice));
  EXPECT_EQ(made, 0);
}

// Asked for, a later clip's mono sound reaches both sides; a sound made at
// the wrong length is refused (logged) and plays as silence of the right one.
TEST(AudioDevice, LaterClipSpreadsItsSoundAndRefusesAWrongLength) {
  auto clip = engine::AudioClip::Later("Right", 3,
                                       [] {
                                         return std::vector<int16_t>{5, -6, 7};
                                       },
                                       {});
  EXPECT_TRUE(clip->ready());
  EXPECT_EQ(clip->samples(), (std::vector<int16_t>{5, 5, -6, -6, 7, 7}));

  std::vector<std::string> errors;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::kError) errors.emplace_back(text);
  });
  auto wrong = engine::AudioClip::Later("Wrong", 4, [] { return std::vector<int16_t>{1, 2}; }, {});
  EXPECT_EQ(wrong->samples(), std::vector<int16_t>(8, 0));
  engine::Log::SetSink({});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Wrong"), std::string::npos) << errors[0];
}

TEST(AudioDevice, SourcesOutlivingTheDeviceDoNotTouchIt) {
  engine::Engine engine;
  engine.scenes.Register("AudioTest", [](engine::Scene&) {});
  engine.scenes.LoadScene(0);
  auto device = std::make_unique<engine::AudioDevice>(engine, engine::AudioDeviceOptions::Silent());
  auto* source =
      engine.scenes.activeScene()->CreateObject("Music")->AddComponent<engine::AudioSource>();
  source->SetClip(audio_test::ToneClip("MainMusic", 1.0));
  source->Play();
  device.reset();
  EXPECT_FALSE(source->isPlaying());
  source->SetVolume(0.3f);
  source->Stop();
  engine.scenes.UnloadActive();  // OnDisable/OnDestroy without a device
}

// Reads the 16-bit samples SDL's disk driver wrote and returns the loudest.
int LoudestSample(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int loudest = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t s;
    std::memcpy(&s, &bytes[i], 2);
    loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  }
  return loudest;
}

TEST(AudioDevice, MixerOnTheDiskDriverWritesTheTone) {
  fs::path out = fs::temp_directory_path() /
                 fs::path("nimbora_audio_disk_" + std::to_string(::getpid()) + ".raw");
  fs::remove(out);
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", out.string());

  engine::Engine engine;
  engine.scenes.Register("AudioTest", [](engine::Scene&) {});
  engine.scenes.LoadScene(0);
  {
    engine::AudioDevice device(engine);
    ASSERT_EQ(device.backend(), engine::AudioBackendKind::kMixer);
    auto* source =
        engine.scenes.activeScene()->CreateObject("Tone")->AddComponent<engine::AudioSource>();
    source->SetClip(audio_test::ToneClip("Tone", 0.15));
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    // The disk driver consumes sound at the real rate; wait until the mixer
    // has taken the whole tone (the deadline only guards against a hang).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source->isPlaying() && std::chrono::steady_clock::now() < deadline) {
      engine::RunHeadlessFrames(engine, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(source->isPlaying());
    engine.scenes.UnloadActive();
  }  // closing the device flushes the file

  ASSERT_TRUE(fs::exists(out));
  EXPECT_GT(fs::file_size(out), 0u);
  // The tone's peak is 12000; mixing keeps it well above silence.
  EXPECT_GT(LoudestSample(out), 6000);
  fs::remove(out);
}

// Music still being made: playing it goes on without it, and the loop starts
// once it is ready, without the frame ever making it.
TEST(AudioDevice, MixerStartsALoopWhenItsSoundIsReady) {
  fs::path out = fs::temp_directory_path() /
                 fs::path("nimbora_audio_later_" + std::to_string(::getpid()) + ".raw");
  fs::remove(out);
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", out.string());

  engine::Engine engine;
  std::atomic<bool> ready{false};
  std::atomic<int> made{0};
  {
    engine::AudioDevice device(engine);
    ASSERT_EQ(device.backend(), engine::AudioBackendKind::kMixer);
    auto clip = engine::AudioClip::Later(
        "Music", 4410,
        [&made] {
          ++made;
          return audio_test::Tone(0.1);
        },
        [&ready] { return ready.load(); });
    engine::AudioVoiceId voice = device.Play(clip, 1, true);
    ASSERT_NE(voice, 0u);
    for (int i = 0; i < 5; ++i) engine::RunHeadlessFrames(engine, 1);
    EXPECT_TRUE(device.IsAlive(voice));
    EXPECT_EQ(made.load(), 0);

    ready = true;
    engine::RunHeadlessFrames(engine, 1);
    EXPECT_EQ(made.load(), 1);
    EXPECT_TRUE(device.IsAlive(voice));
    // Let the disk driver take some of the loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    engine::RunHeadlessFrames(engine, 1);
    EXPECT_TRUE(device.IsAlive(voice));
    device.Stop(voice);
  }
  EXPECT_GT(LoudestSample(out), 6000);
  fs::remove(out);
}

}  // namespace
