#include <emscripten.h>

#include "engine/log.h"
#include "platform/vibration/vibrator.h"

namespace platform {
namespace {

constexpr int kMilliseconds = 60;

// clang-format off
EM_JS(int, nimbora_can_vibrate, (), {
  return typeof navigator.vibrate === "function" ? 1 : 0;
});
// The browser refuses (and says so in the console) a buzz before the player
// has touched the page; the game's first buzzes come after a touch anyway.
EM_JS(void, nimbora_vibrate, (int ms), {
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  Module.nimboraVibrations = (Module.nimboraVibrations || 0) + 1;
  navigator.vibrate(ms);
});
// clang-format on

}  // namespace

Vibrator::Vibrator(bool enabled) {
  available_ = enabled && nimbora_can_vibrate() != 0;
}

Vibrator::~Vibrator() = default;

void Vibrator::Vibrate() {
  ++requests_;
  if (!available_) {
    if (!reportedMissing_) {
      engine::Log::Debug("this browser cannot vibrate; buzzes are skipped");
      reportedMissing_ = true;
    }
    return;
  }
  nimbora_vibrate(kMilliseconds);
}

}  // namespace platform
