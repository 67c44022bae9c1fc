#pragma once
// The animations every popup of the game shares: panels that pop in and shrink
// away, and the toast plate that slides up from below the screen. Both run on
// real time in the scenes, so they also play while the game is paused.
#include "engine/render/animation/animator.h"

namespace scenes {

/// "Idle" at rest; the trigger "show" pops the panel in, "hide" shrinks it away.
engine::ControllerPtr PanelController();
/// The panel shrinking away (a dialog's hiding animation).
engine::ClipPtr HideClip();
/// Slides the toast up from below the screen while the bool "show" is on.
engine::ControllerPtr ToastController();

}  // namespace scenes
