#include "framework/toast/toast.h"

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
  Timer::ScheduleUnscaled(this, 0, [this] {
    if (!backgroundTransform || !messageTransform) return;
    auto* label = messageTransform->gameObject().GetComponent<engine::Text>();
    if (!label) return;
    backgroundTransform->sizeDelta.x = label->PreferredWidth() + kBackgroundPadding;
  });
  if (anim) anim->SetBool("show", true);
  Timer::ScheduleUnscaled(this, toast.duration, [this] { Hide(); });
  isShowing = true;
}

void Toast::Hide() {
  if (anim) anim->SetBool("show", false);
  Timer::ScheduleUnscaled(this, kHideSeconds, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
  SetChildrenActive(false);
  isShowing = false;
  RunQueue();
}

void Toast::SetChildrenActive(bool active) {
  for (engine::GameObject* child : gameObject().children()) child->SetActive(active);
}
