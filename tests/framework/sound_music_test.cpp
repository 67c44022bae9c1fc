// Effects, music fades and the stored switches, heard through the silent
// audio device's record of what each source was asked to do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "dialog_test_world.h"
#include "engine/audio/audio_source.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/buttons/button_music_toggle.h"
#include "framework/buttons/button_sound_toggle.h"
#include "framework/prefs/cprefs.h"

namespace {

using engine::AudioEventKind;
using engine::RecordedAudioEvent;

// Load is called by the tests themselves rather than by SetUp, so a test can store its switches
// first and see how the components start from them. The preferences are already usable by then,
// because the world binds them in its constructor.
class AudioTest : public ::testing::Test {
 protected:
  void Load() {
    world.LoadOnly([this](engine::Scene& scene) {
      auto* effectsObject = scene.CreateObject("Effects");
      effects = effectsObject->AddComponent<engine::AudioSource>();
      effects->playOnAwake = false;
      sound = effectsObject->AddComponent<Sound>();
      sound->audioSource = effects;
      sound->buttonClips = {fwtest::Clip("click")};
      sound->buttonStartClips = {fwtest::Clip("start")};
      // The order is the order of Sound::Others: the test of the tables expects Break to play
      // "break" and CollisionCharacter to play "hit". Moving a name here changes which clip a
      // value selects.
      for (const char* n : {"failed", "complete", "break", "die", "collision", "stars", "hit"}) {
        sound->otherClips.push_back(fwtest::Clip(n));
      }
      auto* musicObject = scene.CreateObject("Music");
      musicSource = musicObject->AddComponent<engine::AudioSource>();
      musicSource->playOnAwake = false;
      // Looping keeps the track playing however long a test runs, so a stopped source always means
      // that something stopped it.
      musicSource->SetLoop(true);
      music = musicObject->AddComponent<Music>();
      music->audioSource = musicSource;
      music->musicClips = {nullptr, fwtest::Clip("main", 5.0)};
    });
    world.Frames(1);
    // Drops whatever the components asked for while starting, such as the initial mute, so that
    // tests count only their own events.
    world.audio->ClearRecordedEvents();
  }

  // Returns copies in recorded order, so the result stays valid after the record is cleared.
  std::vector<RecordedAudioEvent> Events(const std::string& source, AudioEventKind kind) const {
    std::vector<RecordedAudioEvent> out;
    for (const auto& e : world.audio->recordedEvents()) {
      if (e.sourceName == source && e.kind == kind) out.push_back(e);
    }
    return out;
  }

  fwtest::TestWorld world;
  engine::AudioSource* effects = nullptr;
  engine::AudioSource* musicSource = nullptr;
  Sound* sound = nullptr;
  Music* music = nullptr;
};

// The world's settings file is new, so nothing is stored and both switches fall back to on.
TEST_F(AudioTest, AFreshInstallationHasSoundAndMusicOn) {
  Load();
  EXPECT_TRUE(Sound::IsEnabled());
  EXPECT_TRUE(Music::IsEnabled());
  EXPECT_FALSE(effects->mute());
}

TEST_F(AudioTest, OnlyAStoredOneReadsAsOn) {
  struct Case {
    int stored;
    bool on;
  };
  // No scene is loaded, as the static checks read straight from the preferences. The values 2 and
  // -1 show that the test is for exactly 1 and not for anything other than zero.
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.stored);
    CPrefs::SetInt("sound_enabled", c.stored);
    CPrefs::SetInt("music_enabled", c.stored);
    EXPECT_EQ(Sound::IsEnabled(), c.on);
    EXPECT_EQ(Music::IsEnabled(), c.on);
  }
}

TEST_F(AudioTest, SoundOffMutesTheSourceAtStartAndTheChoiceSurvivesARestart) {
  // Any value but 1 means off, so this also shows that the muting at start follows the same rule
  // as IsEnabled.
  CPrefs::SetInt("sound_enabled", 2);
  Load();
  EXPECT_TRUE(effects->mute());

  sound->SetEnabled(true);
  EXPECT_FALSE(effects->mute());
  sound->SetEnabled(false);
  // The store is closed and opened again, so the answer below comes from the file and not from
  // memory.
  world.ReopenSettings();
  EXPECT_FALSE(Sound::IsEnabled());
}

TEST_F(AudioTest, EffectsPlayAsOverlappingOneShotsFromTheirTables) {
  Load();
  sound->PlayButton(Sound::Button::Default);
  sound->PlayRocketStartButton(Sound::ButtonStartGame::StartGame);
  sound->CollisionAbstracle(Sound::Others::Collision);
  sound->Stars(Sound::Others::Stars);
  sound->CollisionCharacter(Sound::Others::CollisionCharacter);
  sound->Play(Sound::Others::Break, 1.0f);
  EXPECT_EQ(world.Played("Effects"),
            (std::vector<std::string>{"click", "start", "collision", "stars", "hit", "break"}));
  // Six one-shots and no stop: had the effects been ordinary plays on the one source, each would
  // have cut off the one before.
  EXPECT_EQ(Events("Effects", AudioEventKind::kPlayOneShot).size(), 6u);
  EXPECT_TRUE(Events("Effects", AudioEventKind::kStop).empty()) << "none interrupts another";
}

TEST_F(AudioTest, PlayWithAVolumeKeepsItForLaterEffects) {
  Load();
  sound->Play(Sound::Others::Failed, 0.5f);
  sound->PlayButton(Sound::Button::Default);
  auto shots = Events("Effects", AudioEventKind::kPlayOneShot);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].clipName, "failed");
  // The button effect is given no volume of its own, so 0.5 can only be left over from the call
  // before it.
  EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
}

TEST_F(AudioTest, AMissingClipIsReportedNotPlayed) {
  Load();
  // Keeps "failed", "complete" and "break", which leaves the index of CollisionCharacter beyond
  // the end of the table. The call must survive that and play nothing.
  sound->otherClips.resize(3);
  sound->Play(Sound::Others::CollisionCharacter, 1.0f);
  EXPECT_TRUE(world.Played("Effects").empty());
}

// The track change lowers the volume by 0.2 per step until it reaches 0, then starts the new clip
// at 0.6. From 1.0 that makes five steps, 0.8, 0.6, 0.4, 0.2 and 0.0, followed by one more volume
// event for the 0.6.
TEST_F(AudioTest, ChangingTrackFadesInStepsAndStartsAtPointSix) {
  Load();
  // Fixes the starting volume, on which the number of steps depends. The record is then cleared so
  // that this call is not counted as a step.
  musicSource->SetVolume(1.0f);
  world.audio->ClearRecordedEvents();
  double start = world.engine.time.time;
  music->Play(Music::Type::MainMusic);
  world.Seconds(1.0);

  auto volumes = Events("Music", AudioEventKind::kVolume);
  ASSERT_EQ(volumes.size(), 6u) << "five steps down from 1.0, then 0.6";
  const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.6f};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(volumes[i].volume, expected[i], 1e-4) << i;
  // The first step at once, then one every 0.1 s of game time (the wait ends
  // on the first frame at or after it).
  EXPECT_DOUBLE_EQ(volumes[0].time, start);
  auto plays = Events("Music", AudioEventKind::kPlay);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clipName, "main");
  for (size_t i = 1; i < 6; ++i) {
    // The last gap runs from the step to 0.0 up to the play event, so the wait before the new
    // track starts is measured as well.
    double gap = (i < 5 ? volumes[i].time : plays[0].time) - volumes[i - 1].time;
    EXPECT_GE(gap, 0.1 - 1e-6) << i;
    // Waits end on frame boundaries, so a gap may overshoot 0.1 s by up to one frame; the tiny
    // extra term covers rounding.
    EXPECT_LE(gap, 0.1 + fwtest::kFrame + 1e-6) << i;
  }
  EXPECT_EQ(music->currentType, Music::Type::MainMusic);
  EXPECT_FLOAT_EQ(musicSource->volume(), 0.6f);

  // The same track again changes nothing; after a stop it fades from 0.6 in
  // three steps and starts over at 0.6.
  world.audio->ClearRecordedEvents();
  music->Play(Music::Type::MainMusic);
  // Asking for None is ignored rather than treated as a stop. The empty record below covers both
  // calls.
  music->Play(Music::Type::None);
  world.Seconds(0.5);
  EXPECT_TRUE(world.audio->recordedEvents().empty());

  music->Stop();
  EXPECT_FALSE(musicSource->isPlaying());
  world.audio->ClearRecordedEvents();
  // Without an argument it plays the current track again, which Stop has not forgotten.
  music->Play();
  world.Seconds(0.6);
  // From 0.6 the steps are 0.4, 0.2 and 0.0, and the restart at 0.6 is the fourth volume event.
  EXPECT_EQ(Events("Music", AudioEventKind::kVolume).size(), 4u);
  EXPECT_EQ(Events("Music", AudioEventKind::kPlay).size(), 1u);
  EXPECT_TRUE(musicSource->isPlaying());
  EXPECT_FLOAT_EQ(musicSource->volume(), 0.6f);
}

TEST_F(AudioTest, MusicOffStopsAtOnceAndOnAgainFadesTheTrackBackIn) {
  Load();
  music->Play(Music::Type::MainMusic);
  world.Seconds(1.0);
  ASSERT_TRUE(musicSource->isPlaying());

  // The second argument asks for the change to take effect at once. The check follows without a
  // frame in between, so the stop cannot be a fade.
  music->SetEnabled(false, true);
  EXPECT_FALSE(musicSource->isPlaying());
  EXPECT_FALSE(Music::IsEnabled());

  world.audio->ClearRecordedEvents();
  music->SetEnabled(true, true);
  EXPECT_FALSE(musicSource->isPlaying()) << "it comes back through the fade";
  // The fade starts from 0.6 and so takes about 0.3 s, which leaves room within this wait.
  world.Seconds(0.5);
  EXPECT_TRUE(musicSource->isPlaying());
  EXPECT_EQ(Events("Music", AudioEventKind::kPlay).size(), 1u);
}

TEST_F(AudioTest, WithMusicOffATrackChangeLoadsTheClipWithoutPlaying) {
  CPrefs::SetBool("music_enabled", false);
  Load();
  music->Play(Music::Type::MainMusic);
  world.Seconds(1.0);
  EXPECT_FALSE(musicSource->isPlaying());
  // The clip and current type are set even though nothing sounds, so the track that was asked for
  // is known when music is turned on again.
  ASSERT_NE(musicSource->clip(), nullptr);
  EXPECT_EQ(musicSource->clip()->name(), "main");
  EXPECT_EQ(music->currentType, Music::Type::MainMusic);
}

TEST_F(AudioTest, SetEnabledWithoutUpdateOnlyStores) {
  Load();
  music->Play(Music::Type::MainMusic);
  world.Seconds(1.0);
  // With false as the second argument the running track is left alone, so the stored switch and
  // what is heard differ on purpose here.
  music->SetEnabled(false, false);
  EXPECT_FALSE(Music::IsEnabled());
  EXPECT_TRUE(musicSource->isPlaying());
}

// The toggles click before they store the switch: turning sound off still
// clicks aloud, turning it on again clicks silently.
TEST_F(AudioTest, SoundToggleClicksBeforeTheSwitchIsStored) {
  ButtonSoundToggle* toggle = nullptr;
  engine::Button* button = nullptr;
  auto on = engine::Sprite::FromPixels("on", 1, 1, {255, 255, 255, 255});
  auto off = engine::Sprite::FromPixels("off", 1, 1, {0, 0, 0, 255});
  Load();
  auto* o = world.scene().CreateObject("SoundButton");
  o->AddComponent<engine::Image>();
  button = o->AddComponent<engine::Button>();
  toggle = o->AddComponent<ButtonSoundToggle>();
  // The sprites are assigned before the first frame, because the toggle picks its picture when it
  // starts.
  toggle->on = on;
  toggle->off = off;
  world.Frames(1);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(o->GetComponent<engine::Image>()->sprite, on);

  // Two presses bring the switch back to on, which covers both directions. No frame runs between
  // them, so the order in the record is purely the order of the calls.
  button->Press();
  button->Press();

  std::vector<std::pair<std::string, bool>> heard;
  for (const auto& e : world.audio->recordedEvents()) {
    // Only the effects source matters here. A click is noted with the mute state it was played
    // under, which is what separates the two presses.
    if (e.sourceName != "Effects") continue;
    if (e.kind == AudioEventKind::kPlayOneShot) heard.emplace_back("click", e.muted);
    if (e.kind == AudioEventKind::kMute) heard.emplace_back("mute", e.muted);
  }
  ASSERT_EQ(heard.size(), 4u);
  // The expected sequence is an audible click, the mute, a muted click, then the unmute. If the
  // switch were stored first, the first click would be muted and the second audible.
  EXPECT_EQ(heard[0], (std::pair<std::string, bool>{"click", false}));
  EXPECT_EQ(heard[1].first, "mute");
  EXPECT_EQ(heard[2], (std::pair<std::string, bool>{"click", true}));
  EXPECT_EQ(heard[3].first, "mute");
  EXPECT_TRUE(Sound::IsEnabled());
  EXPECT_FALSE(effects->mute());
  EXPECT_EQ(o->GetComponent<engine::Image>()->sprite, on);
}

// The loudest 16-bit sample SDL's disk driver wrote while `play` ran on a
// world playing through the real mixer; the device is closed (and the file
// flushed) before reading.
int LoudestHeard(const std::function<void(fwtest::TestWorld&, Sound&)>& play) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time from writing to the same file.
  const fs::path capture =
      fs::path(NIMBORA_BINARY_DIR) / ("sound-disk-" + std::to_string(::getpid()) + ".raw");
  fs::remove(capture);
  // Both variables must be set before the world is created, since SDL reads them when the audio
  // device opens.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  {
    fwtest::TestWorld world({.realAudio = true});
    // Without the mixer nothing would be captured and the result would be 0, which the test for
    // silence would take as a success.
    EXPECT_EQ(world.audio->backend(), engine::AudioBackendKind::kMixer);
    Sound* sound = nullptr;
    world.LoadOnly([&](engine::Scene& scene) {
      auto* effects = scene.CreateObject("Effects");
      auto* source = effects->AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      sound = effects->AddComponent<Sound>();
      sound->audioSource = source;
      // A loud 0.1 s tone stands in for the click.
      std::vector<int16_t> tone(engine::AudioClip::kSampleRate / 10);
      // A square wave that changes sign every 50 samples, with a peak of 12000. The peak is the
      // figure against which the caller's threshold is chosen.
      for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 50) % 2 ? 12000 : -12000;
      sound->buttonClips = {
          engine::AudioClip::FromPcm(tone, engine::AudioClip::kSampleRate, 1, "click").clip};
    });
    world.Frames(1);
    play(world, *sound);
    // The disk driver takes sound at the real rate: give it the whole click.
    for (int i = 0; i < 30; ++i) {
      world.Frames(1);
      // Thirty rounds of 10 ms give at least 0.3 s of real time, three times the length of the
      // tone. Stepping frames alone would advance game time without giving the driver time to
      // write.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    world.engine.scenes.UnloadActive();
  }
  // Later tests in this process must not write to the capture file, so the driver is set to SDL's
  // dummy one instead of being left on disk.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(capture, std::ios::binary);
  int loudest = 0;
  int16_t sample = 0;
  // Reads whole 16-bit samples until the file ends. If there is no file, the loop does not run and
  // the result is 0.
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  fs::remove(capture);
  return loudest;
}

// Heard on a real mixer, not only in the record of requests: the switch that
// turns sound off still clicks, and effects after it are silent.
TEST(SoundOnTheMixer, SwitchingSoundOffIsHeardAndWhatFollowsIsSilent) {
  const int switchClick = LoudestHeard([](fwtest::TestWorld&, Sound& sound) {
    sound.PlayButton(Sound::Button::Default);  // the toggle's click ...
    sound.SetEnabled(false);                   // ... then the switch, in the same frame
  });
  // Half of the tone's 12000 peak leaves room for the mixer to lower or reshape the sound, yet is
  // far above silence. Muting in the same frame must not cut off a click that has already started.
  EXPECT_GT(switchClick, 6000);

  const int afterwards = LoudestHeard([](fwtest::TestWorld&, Sound& sound) {
    sound.SetEnabled(false);
    sound.PlayButton(Sound::Button::Default);
  });
  // The same two calls in the opposite order. Exactly 0 is meaningful because the first half has
  // shown that this set-up does capture a click.
  EXPECT_EQ(afterwards, 0);
}

TEST_F(AudioTest, MusicToggleStartsFromTheStoredSwitchAndFlipsIt) {
  // Starts from off, the opposite of the default, so the toggle cannot pass by ignoring the stored
  // value.
  CPrefs::SetBool("music_enabled", false);
  Load();
  auto* o = world.scene().CreateObject("MusicButton");
  o->AddComponent<engine::Image>();
  auto* button = o->AddComponent<engine::Button>();
  auto* toggle = o->AddComponent<ButtonMusicToggle>();
  world.Frames(1);
  EXPECT_FALSE(toggle->IsOn());

  button->Press();
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(Music::IsEnabled());
  // Pressing the music switch clicks through the effects source, which has its own switch and is
  // still on here.
  EXPECT_EQ(world.Played("Effects"), std::vector<std::string>{"click"});
}

}  // namespace
