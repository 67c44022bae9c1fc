#include "framework/toast/toast.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animator.h"
#include "engine/render/text.h"
#include "engine/time.h"
#include "framework/core/timer.h"
#include "framework/core/widgets.h"

Toast* Toast::instance = nullptr;

void Toast::Awake() {
  instance = this;
  if (!anim) anim = gameObject().GetComponent<engine::Animator>();
}

void Toast::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Toast::ShowMessage(const std::string& msg, float duration) {
  queue.push_back({msg, duration, static_cast<float>(time().unscaledTime)});
  RunQueue();
}

void Toast::RunQueue() {
  float now = static_cast<float>(time().unscaledTime);
  while (!queue.empty() && !isShowing) {
    AToast next = std::move(queue.front());
    queue.pop_front();
    if (next.requestTime < now - kMaxWait) continue;
    ShowToast(next);
  }
}

void Toast::ShowToast(const AToast& toast) {
  SetChildrenActive(true);
  if (messageTransform) framework::SetLabelText(messageTransform->gameObject(), toast.msg);
  // The label measures its text once it is laid out: size the plate next frame.
  Timer::ScheduleUnscaled(this, 0, [this] { FitPlate(); });
  if (anim) anim->SetBool("show", true);
  Timer::ScheduleUnscaled(this, toast.duration, [this] { Hide(); });
  isShowing = true;
}

void Toast::FitPlate() {
  if (!backgroundTransform || !messageTransform) return;
  auto* label = messageTransform->gameObject().GetComponent<engine::Text>();
  if (!label) return;
  // As wide as the text, up to the label's own width, inside which a longer
  // message wraps onto more lines (a wrapping label) instead of running off
  // the screen.
  const float widest = messageTransform->sizeDelta.x;
  const float width =
      label->wrap ? std::min(label->PreferredWidth(), widest) : label->PreferredWidth();
  backgroundTransform->sizeDelta.x = width + kBackgroundPadding;
  // As tall as the lines it painted: its last draw tells their height in
  // pixels, and the label's own rectangle how many pixels a unit is.
  if (plateHeight_ <= 0) {
    plateHeight_ = backgroundTransform->sizeDelta.y;
    plateY_ = backgroundTransform->anchoredPosition.y;
    messageY_ = messageTransform->anchoredPosition.y;
  }
  const engine::Rect& painted = label->paintedScreenRect();
  const engine::Rect& box = label->boxScreenRect();
  // Until the label has been drawn at a size (it grows in as the toast
  // shows), the plate keeps its height for one line.
  if (!label->wrap || box.height <= 0 || painted.height <= 0) return;
  const float lines = painted.height * messageTransform->sizeDelta.y / box.height;
  const float height = std::max(plateHeight_, lines + kBackgroundPadding + kLinePadding);
  // A taller plate grows upwards from the one-line plate's foot, so it never
  // reaches further down the screen than a one-line toast.
  const float rise = (height - plateHeight_) / 2;
  backgroundTransform->sizeDelta.y = height;
  backgroundTransform->anchoredPosition.y = plateY_ + rise;
  messageTransform->anchoredPosition.y = messageY_ + rise;
}

void Toast::Update() {
  // The label's painted size is known only once it is drawn, and changes as
  // the toast grows in: keep the plate fitted while it shows.
  if (isShowing) FitPlate();
}

void Toast::Hide() {
  if (anim) anim->SetBool("show", false);
  Timer::ScheduleUnscaled(this, kHideSeconds, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
  SetChildrenActive(false);
  // Must be cleared before RunQueue, whose loop would not start otherwise.
  isShowing = false;
  RunQueue();
}

void Toast::SetChildrenActive(bool active) {
  for (engine::GameObject* child : gameObject().children()) child->SetActive(active);
}
