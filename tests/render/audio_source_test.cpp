// AudioSource on the silent, recording device: what is asked, in what order,
// and how the voices behind it behave over frames.
#include "audio_test_support.h"
#include "engine/log.h"

namespace {

using audio_test::SilentAudioScene;
using audio_test::ToneClip;
using engine::AudioEventKind;
using K = engine::AudioEventKind;

using AudioSourceTest = SilentAudioScene;

TEST_F(AudioSourceTest, RecordsRequestsInOrderWithGameTime) {
  auto music = ToneClip("MainMusic", 2.0);
  auto click = ToneClip("Click", 0.1);
  engine::AudioSource* source = MakeSource("Music", music, /*loop=*/true);

  source->Play();
  // Three frames at 1/60 s put the next request at 3/60 s of game time.
  Frames(3);
  source->PlayOneShot(click, 0.5f);
  source->Pause();
  engine_.time.timeScale = 0;  // the game pauses: game time stands still
  Frames(2);
  source->UnPause();
  engine_.time.timeScale = 1;
  Frames(1);
  source->SetVolume(0.4f);
  source->Stop();

  EXPECT_EQ(Kinds(), (std::vector<AudioEventKind>{K::kPlay, K::kPlayOneShot, K::kPause, K::kUnPause,
                                                  K::kVolume, K::kStop}));
  const auto& ev = device_->recordedEvents();
  EXPECT_EQ(ev[0].clipName, "MainMusic");
  EXPECT_EQ(ev[0].sourceName, "Music");
  EXPECT_TRUE(ev[0].loop);
  EXPECT_FLOAT_EQ(ev[0].volume, 1.0f);
  EXPECT_EQ(ev[1].clipName, "Click");
  EXPECT_FALSE(ev[1].loop);
  // The event holds the one-shot's own scale of 0.5; the source's volume is still 1 here.
  EXPECT_FLOAT_EQ(ev[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(ev[4].volume, 0.4f);

  EXPECT_DOUBLE_EQ(ev[0].time, 0.0);
  EXPECT_NEAR(ev[1].time, 3.0 / 60, 1e-9);
  EXPECT_DOUBLE_EQ(ev[3].time, ev[2].time);  // paused frames add no game time
  // Three frames ran before the pause and one after it. The two between count in the frame number,
  // as the next check shows, but not in the time.
  EXPECT_NEAR(ev[5].time, 4.0 / 60, 1e-9);
  EXPECT_EQ(ev[3].frame - ev[2].frame, 2);
  // The click of 0.1 s had played for at most three frames, so Stop ended it as well as the music.
  EXPECT_EQ(device_->voiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsInOneFrameOverlapAndEndOnTheirOwn) {
  auto hit = ToneClip("Collision", 0.1);
  auto music = ToneClip("MainMusic", 5.0);
  engine::AudioSource* source = MakeSource("Sound", music, true);
  source->Play();
  for (int i = 0; i < 3; ++i) source->PlayOneShot(hit);

  EXPECT_EQ(Kinds(), (std::vector<AudioEventKind>{K::kPlay, K::kPlayOneShot, K::kPlayOneShot,
                                                  K::kPlayOneShot}));
  Frames(1);
  // The looping clip and three one-shots, each with a voice of its own although they share a
  // source and a clip.
  EXPECT_EQ(device_->voiceCount(), 4) << "a one-shot cut another sound";
  EXPECT_TRUE(source->isPlaying());

  // Eight frames in all are 0.133 s, so the effects are over and the 5 s music remains.
  Frames(7);  // past the 0.1 s of the effect
  EXPECT_EQ(device_->voiceCount(), 1);
  EXPECT_TRUE(source->isPlaying()) << "one-shots ending must not end the clip";
}

TEST_F(AudioSourceTest, ManyOverlappingSoundsGrowTheChannels) {
  auto hit = ToneClip("Collision", 1.0);
  engine::AudioSource* source = MakeSource("Sound");
  for (int i = 0; i < 40; ++i) source->PlayOneShot(hit);
  EXPECT_EQ(device_->voiceCount(), 40);
  // Channels are added as needed: no sound is dropped or cut short to make room for another.
  EXPECT_GE(device_->channelCount(), 40);
}

TEST_F(AudioSourceTest, MuteAndVolumeApplyAtOnceToEverythingPlaying) {
  auto music = ToneClip("MainMusic", 2.0);
  auto hit = ToneClip("Collision", 1.0);
  engine::AudioSource* source = MakeSource("Music", music, true);
  source->SetVolume(0.6f);
  source->Play();
  source->PlayOneShot(hit, 0.5f);
  // The newest voice is last in the list. Its id is kept because later one-shots will take that
  // place.
  engine::AudioVoiceId oneShot = device_->voices().back().id;

  // A fade lowers the volume every frame; each step is heard without waiting.
  for (float v : {0.4f, 0.2f, 0.0f}) {
    // No frame runs anywhere in this test, so the setters themselves must pass the new gain to the
    // voices. A one-shot's gain is the source's volume times its own scale: 0.4 * 0.5 = 0.2.
    source->SetVolume(v);
    EXPECT_FLOAT_EQ(Voice(source->clipVoice())->outputGain, v);
    EXPECT_FLOAT_EQ(Voice(oneShot)->outputGain, v * 0.5f);
  }
  source->SetVolume(0.8f);
  source->SetMute(true);
  EXPECT_FLOAT_EQ(Voice(source->clipVoice())->outputGain, 0.0f);
  EXPECT_TRUE(source->isPlaying()) << "a muted source keeps playing";

  // An effect on a muted source is played, silently, and noted as muted.
  source->PlayOneShot(hit);
  EXPECT_TRUE(device_->recordedEvents().back().muted);
  EXPECT_FLOAT_EQ(device_->voices().back().outputGain, 0.0f);

  source->SetMute(false);
  // Muting leaves the volume alone, so 0.8 comes back. The listener's volume then multiplies
  // everything: 0.8 * 0.5 = 0.4 for the clip and 0.8 * 0.5 * 0.5 = 0.2 for the one-shot.
  EXPECT_FLOAT_EQ(Voice(source->clipVoice())->outputGain, 0.8f);
  device_->SetListenerVolume(0.5f);
  EXPECT_FLOAT_EQ(Voice(source->clipVoice())->outputGain, 0.4f);
  EXPECT_FLOAT_EQ(Voice(oneShot)->outputGain, 0.2f);

  source->SetVolume(1.7f);  // out of range is clamped
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  EXPECT_EQ(device_->recordedEvents().back().kind, K::kVolume);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayRestarts) {
  auto rocket = ToneClip("Rocket", 2.0);
  engine::AudioSource* source = MakeSource("Rocket", rocket, true);
  source->Play();
  Frames(30);
  source->Pause();
  double held = source->time();
  // Thirty frames are 0.5 s. The tolerance is a little over one frame, as the position may lag or
  // lead by that much.
  EXPECT_NEAR(held, 0.5, 0.02);
  EXPECT_FALSE(source->isPlaying());

  Frames(30);
  EXPECT_DOUBLE_EQ(source->time(), held);
  source->UnPause();
  Frames(6);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), held + 0.1, 0.02);

  // Play() on a paused source continues; on a playing one it starts over.
  source->Pause();
  double pausedAt = source->time();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), pausedAt);
  // Continuing by Play() is recorded as an unpause, so code that counts kPlay events sees real
  // starts.
  EXPECT_EQ(device_->recordedEvents().back().kind, K::kUnPause);

  source->Play();
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  EXPECT_EQ(device_->voiceCount(), 1) << "restarting left the old voice behind";
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndOneShotClipEnds) {
  engine::AudioSource* looping = MakeSource("Rocket", ToneClip("Rocket", 0.25), true);
  engine::AudioSource* once = MakeSource("Jingle", ToneClip("Jingle", 0.25), false);
  looping->Play();
  once->Play();
  // One second is four rounds of the 0.25 s loop, so its time must have wrapped. The other source
  // ended long ago, reads 0 and has given up its voice.
  Frames(60);
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_LT(looping->time(), 0.25);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_DOUBLE_EQ(once->time(), 0.0);
  EXPECT_EQ(device_->voiceCount(), 1);
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourceStopsItsSound) {
  struct Case {
    // Plain function pointers suffice because the lambdas capture nothing.
    const char* name;
    void (*end)(engine::Scene&, engine::AudioSource&);
  };
  const Case cases[] = {
      {"destroyed", [](engine::Scene& s, engine::AudioSource& a) { s.Destroy(&a.gameObject()); }},
      {"deactivated",
       [](engine::Scene&, engine::AudioSource& a) { a.gameObject().SetActive(false); }},
      {"disabled", [](engine::Scene&, engine::AudioSource& a) { a.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The device is shared by the three cases. Without this the last event could be the previous
    // case's kStop.
    device_->ClearRecordedEvents();
    engine::AudioSource* source = MakeSource(c.name, ToneClip("Rocket", 2.0), true);
    source->Play();
    source->PlayOneShot(ToneClip("Collision", 1.0));
    c.end(scene(), *source);
    // Gives the destroyed object a frame to go. Afterwards both the looping clip and the one-shot
    // must be silent, though each had a second or more left.
    Frames(1);
    EXPECT_EQ(device_->voiceCount(), 0);
    ASSERT_FALSE(device_->recordedEvents().empty());
    EXPECT_EQ(device_->recordedEvents().back().kind, K::kStop);
    EXPECT_EQ(device_->recordedEvents().back().sourceName, c.name);
  }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndNothingPlaysWhileDisabled) {
  engine::GameObject* object = scene().CreateObject("Rocket");
  object->SetActive(false);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->SetClip(ToneClip("Rocket", 1.0));
  source->SetLoop(true);
  // Neither request starts a voice on an inactive object.
  source->Play();
  source->PlayOneShot(ToneClip("Collision", 1.0));
  EXPECT_EQ(device_->voiceCount(), 0);

  object->SetActive(true);
  // No call here asks for play on awake, so it is on by default: enabling alone starts the clip.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(device_->recordedEvents().back().kind, K::kPlay);
}

TEST(AudioSourceWithoutDevice, StaysSilentAndSaysSoOnce) {
  engine::Engine engine;
  engine.scenes.Register("NoAudio", [](engine::Scene&) {});
  engine.scenes.LoadScene(0);
  int errors = 0;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::kError) ++errors;
  });
  auto* source =
      engine.scenes.activeScene()->CreateObject("Sound")->AddComponent<engine::AudioSource>();
  source->SetClip(ToneClip("Click", 0.1));
  source->Play();
  source->PlayOneShot(ToneClip("Click", 0.1));
  source->Pause();
  source->UnPause();
  source->Stop();
  engine::RunHeadlessFrames(engine, 2);
  // Taken out before the test ends, because the sink writes to the local `errors`, which is gone
  // before the engine is torn down.
  engine::Log::SetSink({});
  EXPECT_FALSE(source->isPlaying());
  // Five playback calls were made without a device, and the error is logged for the first problem
  // and not repeated.
  EXPECT_EQ(errors, 1);
}

}  // namespace
