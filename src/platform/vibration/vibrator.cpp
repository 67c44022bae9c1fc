/*
 * Picks one rumble-capable SDL haptic device at construction and holds it until destruction; each
 * buzz request is counted, then played on that device or skipped.
 */
#include "platform/vibration/vibrator.h"

#include <SDL.h>

#include "engine/log.h"

namespace platform {
namespace {
constexpr float kStrength = 0.6f;
constexpr Uint32 kMilliseconds = 60;
}  // namespace

Vibrator::Vibrator(bool enabled) {
  if (!enabled) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  // Set only once the init has succeeded, so the destructor's quit pairs with it even when no
  // device was found.
  subsystemStarted_ = true;
  // Stops at the first device that passes; one that opens but cannot rumble is closed before the
  // next is tried.
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
    } else {
      SDL_HapticClose(h);
    }
  }
  available_ = haptic_ != nullptr;
}

Vibrator::~Vibrator() {
  // The device goes first, while its subsystem is still running.
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Vibrator::Vibrate() {
  ++requests_;
  if (!haptic_) {
    if (!reportedMissing_) {
      engine::Log::Debug("no vibrator on this device; buzzes are skipped");
      reportedMissing_ = true;
    }
    return;
  }
  if (SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), kStrength, kMilliseconds) != 0) {
    engine::Log::Error("vibration failed: {}", SDL_GetError());
  }
}

}  // namespace platform
