#pragma once
// The frame's turn of a settings store that plays from memory after a passing
// failure at start: tries the file again in the background, timed by the
// engine's own clock, and takes the result in the frame.
#include "engine/engine.h"

namespace engine {
class BackgroundWork;
}

namespace platform {

class SettingsStore;

class SettingsFileRetry final : public engine::EngineSystem {
 public:
  /// Neither is owned; both must outlive this system's place in the engine.
  SettingsFileRetry(SettingsStore& store, engine::BackgroundWork& work);
  ~SettingsFileRetry() override;
  SettingsFileRetry(const SettingsFileRetry&) = delete;
  SettingsFileRetry& operator=(const SettingsFileRetry&) = delete;

  void PollEvents(engine::Engine& engine) override;

 private:
  SettingsStore& store_;
};

}  // namespace platform
