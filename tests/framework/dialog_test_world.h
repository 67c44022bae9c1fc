#pragma once
// A small real world for the framework's tests: an engine stepped at 1/60 s,
// the silent audio device recording what was played, the input system for
// injected keys, a headless renderer for text sizes, and the settings store
// in an SQLite file of its own.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/animation/animator.h"
#include "engine/render/renderer.h"
#include "platform/config/deployment_settings.h"
#include "platform/settings/settings_store.h"

namespace fwtest {

inline constexpr double kFrame = 1.0 / 60.0;

struct WorldOptions {
  bool renderer = false;
  /// Play through SDL_mixer on whatever SDL_AUDIODRIVER names (the disk
  /// driver in tests) instead of the silent recorder.
  bool realAudio = false;
};

class TestWorld {
 public:
  explicit TestWorld(WorldOptions options = {});
  ~TestWorld();

  engine::Engine engine;
  std::unique_ptr<engine::AudioDevice> audio;
  std::unique_ptr<engine::InputSystem> input;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<platform::SettingsStore> store;
  platform::DeploymentSettings settings;
  std::vector<std::string> openedUrls;

  /// Registers a scene and returns its build index.
  int AddScene(const std::string& name, std::function<void(engine::Scene&)> build);
  /// Registers one scene and loads it at once.
  engine::Scene& LoadOnly(std::function<void(engine::Scene&)> build);
  engine::Scene& scene() { return *engine.scenes.activeScene(); }

  void Frames(int n);
  /// Runs frames until `seconds` of game time have passed.
  void Seconds(double seconds);
  /// Presses and releases `key`; it counts as down on the next frame.
  void PressKey(int key);

  /// Reopens the settings file, as a restart of the game would.
  void ReopenSettings();

  /// The clip names played on the source of object `sourceName`, in order.
  std::vector<std::string> Played(const std::string& sourceName = "") const;

 private:
  std::filesystem::path dir_;
};

/// An animator controller for dialog panels: "Idle" by default, "show" plays
/// a 0.2 s "Show" that returns to "Idle", "hide" plays a 0.3 s "Hide".
engine::ControllerPtr DialogAnimatorController();
engine::ClipPtr DialogHideClip();

/// A template for a dialog panel of type `T`: an inactive root named `name`
/// with the dialog and an animator driven by DialogAnimatorController().
template <typename T>
engine::Template DialogTemplate(std::string name, std::function<void(T&)> setup = {}) {
  return [name, setup](engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject* root = scene.CreateObject(name, parent);
    root->SetActive(false);
    auto* anim = root->AddComponent<engine::Animator>();
    anim->controller = DialogAnimatorController();
    auto* dialog = root->AddComponent<T>();
    dialog->hidingAnimation = DialogHideClip();
    if (setup) setup(*dialog);
    return root;
  };
}

}  // namespace fwtest

namespace fwtest {

/// A short clip named `name` (silence is enough: the device records names).
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, double seconds = 0.05);

}  // namespace fwtest
