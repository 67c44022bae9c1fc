/*
 * Builds and tears down the miniature game that the framework tests run in, and supplies the
 * dialog animations and silent clips they share. Each world opens its settings in a directory of
 * its own and binds them, with its engine, to the static CPrefs and CUtils, so two worlds must not
 * be alive at once. Tests register and load scenes, then move game time with Frames or Seconds.
 * What happened is read back from the audio record and openedUrls. The destructor unloads the
 * scene before it undoes the bindings.
 */
#include "dialog_test_world.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/headless_loop.h"
#include "engine/scene.h"
#include "framework/prefs/cprefs.h"
#include "framework/utils/cutils.h"

namespace fwtest {
namespace {

// The directory is named after the running test plus a counter, for instance
// "FaderTest.SomeTest-0", so a second world in the same process gets another one. Whatever an
// earlier run left there is deleted first, which is why each world starts without stored
// preferences.
std::filesystem::path FreshDir() {
  static std::atomic<int> counter{0};
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "world";
  for (char& c : name) {
    // Parameterised tests have slashes in their names, which would otherwise be taken as nested
    // directories.
    if (c == '/') c = '_';
  }
  auto dir = std::filesystem::path(NIMBORA_BINARY_DIR) / "test-data" / "framework" /
             (name + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

TestWorld::TestWorld(WorldOptions options) : dir_(FreshDir()) {
  engine::AudioDeviceOptions audioOptions;
  audioOptions.backend =
      options.realAudio ? engine::AudioBackendKind::kMixer : engine::AudioBackendKind::kSilent;
  // Recording is on for the mixer as well as the silent device, so Played works with either.
  audioOptions.record = true;
  audio = std::make_unique<engine::AudioDevice>(engine, audioOptions);
  input = std::make_unique<engine::InputSystem>(engine);
  engine.AddSystem(input.get());
  if (options.renderer) {
    engine::RendererOptions ro;
    ro.headless = true;
    ro.assetRoot = NIMBORA_ASSET_DIR;
    renderer = std::make_unique<engine::Renderer>(ro);
    engine.AddSystem(renderer.get());
  }
  store = platform::SettingsStore::Open((dir_ / "settings.db").string());
  CPrefs::Bind(store.get());
  settings.storePageBase = "https://store.example/details?id=";
  settings.storePackageId = "games.brackenfold.nimbora";
  CUtils::Bind(&engine, &settings);
  // Collects the addresses instead of opening a browser. The lambda holds this world's pointer, so
  // the opener is only good while the world lives.
  engine.app.SetUrlOpener([this](const std::string& url) {
    openedUrls.push_back(url);
    return true;
  });
}

TestWorld::~TestWorld() {
  // Comes first, so that components being destroyed still find their preferences, engine and
  // systems in place.
  engine.scenes.UnloadActive();
  CUtils::SetFadingSceneLoader({});
  // The bindings are static and outlive the world; left in place, they would point at destroyed
  // members when the next test starts.
  CUtils::Bind(nullptr, nullptr);
  CPrefs::Bind(nullptr);
  // The systems are owned here and the engine, declared first, is destroyed last, so they must be
  // taken out of it before their owners release them.
  if (renderer) engine.RemoveSystem(renderer.get());
  engine.RemoveSystem(input.get());
}

int TestWorld::AddScene(const std::string& name, std::function<void(engine::Scene&)> build) {
  return engine.scenes.Register(name, std::move(build));
}

engine::Scene& TestWorld::LoadOnly(std::function<void(engine::Scene&)> build) {
  engine.scenes.LoadScene(AddScene("Test", std::move(build)));
  return scene();
}

void TestWorld::Frames(int n) {
  engine::RunHeadlessFrames(engine, n);
}

void TestWorld::Seconds(double seconds) {
  // The small margin absorbs rounding from adding up 1/60 s steps. Seconds(0.1) should take six
  // frames; without it, a sum that falls just short of 0.1 would run a seventh.
  double until = engine.time.time + seconds - 1e-9;
  while (engine.time.time < until) engine.RunFrame(kFrame);
}

void TestWorld::PressKey(int key) {
  input->InjectKey(key);
}

void TestWorld::ReopenSettings() {
  // The order matters: CPrefs lets go of the store before it is destroyed, and the old store is
  // closed before the same file is opened again. Values read afterwards must therefore come from
  // disk.
  CPrefs::Bind(nullptr);
  store.reset();
  store = platform::SettingsStore::Open((dir_ / "settings.db").string());
  CPrefs::Bind(store.get());
}

std::vector<std::string> TestWorld::Played(const std::string& sourceName) const {
  std::vector<std::string> out;
  for (const auto& e : audio->recordedEvents()) {
    // Both ordinary plays and one-shots count. An empty source name matches every source, and
    // muted plays are listed too, because the record holds requests rather than audible sound.
    bool play =
        e.kind == engine::AudioEventKind::kPlay || e.kind == engine::AudioEventKind::kPlayOneShot;
    if (play && (sourceName.empty() || e.sourceName == sourceName)) out.push_back(e.clipName);
  }
  return out;
}

engine::ControllerPtr DialogAnimatorController() {
  // Built once and shared by all dialog animators, so a test must not change it for its own
  // purposes.
  static engine::ControllerPtr controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    auto show = std::make_shared<engine::AnimationClip>();
    show->name = "Show";
    show->curves.push_back(
        {"", engine::AnimatedProperty::kScaleX, engine::Curve::FromTo(0, 1, 0.2f)});
    c->states.push_back({"Idle", nullptr, 1});
    c->states.push_back({"Show", show, 1});
    c->states.push_back({"Hide", DialogHideClip(), 1});
    c->defaultState = "Idle";
    c->transitions.push_back({"Idle", "Show", {engine::AnimatorCondition::Trigger("show")}, {}});
    // No trigger is needed: the state is left when its clip has played to the end.
    c->transitions.push_back({"Show", "Idle", {}, 1.0f});
    // The empty source name lets "hide" be taken from whichever state is active. No transition
    // leads out of "Hide", so the panel stays there once hidden.
    c->transitions.push_back({"", "Hide", {engine::AnimatorCondition::Trigger("hide")}, {}});
    return c;
  }();
  return controller;
}

// The same clip object goes into the controller's "Hide" state and into each dialog's
// hidingAnimation, so the two cannot disagree about how long hiding takes.
engine::ClipPtr DialogHideClip() {
  static engine::ClipPtr clip = [] {
    auto hide = std::make_shared<engine::AnimationClip>();
    hide->name = "Hide";
    hide->length = 0.3f;
    hide->curves.push_back(
        {"", engine::AnimatedProperty::kScaleX, engine::Curve::FromTo(1, 0, 0.3f)});
    return hide;
  }();
  return clip;
}

}  // namespace fwtest

namespace fwtest {

std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, double seconds) {
  // The length is seconds times the sample rate, rounded down to whole samples, all of them zero.
  auto frames = static_cast<size_t>(seconds * engine::AudioClip::kSampleRate);
  auto load = engine::AudioClip::FromPcm(std::vector<int16_t>(frames, 0),
                                         engine::AudioClip::kSampleRate, 1, name);
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns a clip.
  EXPECT_TRUE(load.ok()) << load.error;
  return load.clip;
}

}  // namespace fwtest
