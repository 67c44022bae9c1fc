#pragma once
// What a finger should do next to play a Classic run: the autoplay bot's
// judgement handed to a player outside the program (the browser test's
// synthetic touches). It moves nothing itself; the caller's touches go
// through the real input path. Points are fractions of the screen (0..1,
// y down), so any window size can use them.
#include "app/bot/shield_policy.h"
#include "app/bot/world_view.h"
#include "engine/math.h"

namespace engine {
class InputSystem;
}

namespace app {

struct TouchAdvice {
  enum class Kind {
    kWait,   // nothing to do this moment (a screen is changing, a video plays)
    kTap,    // tap `at`: a button on the way to the next run
    kPress,  // no drag yet: put the finger down on the shield at `at`
    kDrag,   // while dragging: move the finger to `at`
  };
  Kind kind = Kind::kWait;
  engine::Vec2 at;
};

class TouchCoach {
 public:
  /// Reads the loaded Main scene (kWait in any other) and the input's gesture.
  TouchAdvice Advise(const engine::InputSystem& input);

 private:
  ShieldPolicy policy_;  // remembers the obstacle it is dealing with
  WorldView view_;
};

}  // namespace app
