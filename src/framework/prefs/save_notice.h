#pragma once
// Tells the player, with a toast, while progress is not being saved (the
// settings file could not be opened and the store plays from memory), again
// every minute while it lasts, and once when saving is back.
#include "engine/behaviour.h"

class SaveNotice : public engine::Behaviour {
 public:
  static constexpr const char* kNotSavingText = "Progress is not being saved right now.";
  static constexpr const char* kSavingAgainText = "Progress is being saved again.";
  static constexpr float kToastSeconds = 4.0f;
  /// Real seconds between reminders while saving is off.
  static constexpr double kRepeatSeconds = 60.0;

  void Update() override;

 private:
  bool notSaving_ = false;
  double lastShown_ = 0;
};
