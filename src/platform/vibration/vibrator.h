#pragma once
// A short buzz of the device, when it has something to buzz with. Phones have
// a vibrator; most desktops have no haptic device, and then Vibrate does
// nothing (said once in the log). In the browser the buzz is the page's
// navigator.vibrate (vibrator_web.cpp), where the browser has it.
namespace platform {

class Vibrator {
 public:
  /// Opens the first haptic device that can rumble; `enabled` false (headless
  /// runs, tests) never touches the device.
  explicit Vibrator(bool enabled);
  ~Vibrator();
  Vibrator(const Vibrator&) = delete;
  Vibrator& operator=(const Vibrator&) = delete;

  /// A short buzz.
  void Vibrate();
  bool available() const { return available_; }
  /// Buzzes asked for so far (also when nothing could buzz).
  int requests() const { return requests_; }

 private:
  // The browser's buzz needs neither of the first two.
  [[maybe_unused]] void* haptic_ = nullptr;  // SDL_Haptic*, kept out of this header
  [[maybe_unused]] bool subsystemStarted_ = false;
  bool available_ = false;
  bool reportedMissing_ = false;
  int requests_ = 0;
};

}  // namespace platform
