#include "scenes/main/countdown_bar.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/image.h"
#include "screens/continue_frame.h"

namespace scenes {

void CountdownBar::Update() {
  if (!frame || !bar) return;
  if (frame->timeValue != shownValue_) {
    shownValue_ = frame->timeValue;
    intoSecond_ = 0;
  } else if (frame->timeRunning) {
    // The count-down waits in game time, and so does the bar.
    intoSecond_ = std::min(1.0f, intoSecond_ + engine().time.deltaTime);
  }
  constexpr float kSpan = ContinueFrame::kCountdownSeconds + 1;
  bar->fillAmount =
      std::clamp((static_cast<float>(shownValue_) + 1 - intoSecond_) / kSpan, 0.0f, 1.0f);
}

}  // namespace scenes
