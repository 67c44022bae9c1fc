#include "platform/settings/settings_file_retry.h"

#include "platform/settings/settings_store.h"

namespace platform {

SettingsFileRetry::SettingsFileRetry(SettingsStore& store, engine::BackgroundWork& work)
    : store_(store) {
  store_.KeepTryingTheFile(&work);
}

SettingsFileRetry::~SettingsFileRetry() {
  store_.KeepTryingTheFile(nullptr);
}

void SettingsFileRetry::PollEvents(engine::Engine& engine) {
  // Real time: a paused game still gets its progress saved once the file opens.
  store_.Poll(engine.time.unscaledTime);
}

}  // namespace platform
