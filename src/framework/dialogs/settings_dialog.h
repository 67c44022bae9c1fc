#pragma once
// The settings panel opened from home: the music and sound switches, which
// take effect as soon as they are flipped, and the legal documents.
#include <functional>

#include "framework/dialogs/dialog.h"

namespace engine {
class Toggle;
}

class SettingsDialog : public Dialog {
 public:
  engine::Toggle* music = nullptr;
  engine::Toggle* sound = nullptr;

  void Start() override;
  /// Applies a flipped switch and plays the click.
  void OnToggleChanged();
  void CloseClick();
};
