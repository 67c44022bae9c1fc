/*
 * Turns drags and page requests into one target position and eases the scroll view towards it.
 * ChangePage is the single route for page changes: it takes the target from the points and informs
 * indicators, listeners and scales at once, before the movement has finished. Update then closes
 * the gap frame by frame while `lerp` is set, and a drag clears `lerp` so that the finger wins.
 * Awake counts the pages once, so they must already be under the content by then.
 */
#include "screens/snap_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/animation/tween.h"
#include "engine/render/scroll_view.h"
#include "engine/render/text.h"
#include "framework/audio/sound.h"
#include "framework/core/timer.h"

void SnapScrollRect::Awake() {
  scroll = gameObject().GetComponent<engine::ScrollView>();
  const int pages = static_cast<int>(Pages().size());
  if (pages != 0) InitPoints(pages);
}

void SnapScrollRect::InitPoints(int n) {
  screens = n;
  points.assign(static_cast<size_t>(std::max(n, 0)), 0.0f);
  // A single page keeps point 0, as n - 1 would make the step a division by zero. Five pages give
  // a step of 0.25 and the points 0, 0.25, 0.5, 0.75 and 1.
  if (n < 2) return;
  stepSize = 1.0f / static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = static_cast<float>(i) * stepSize;
}

std::vector<engine::GameObject*> SnapScrollRect::Pages() const {
  if (!scroll || !scroll->content) return {};
  return scroll->content->gameObject().children();
}

bool SnapScrollRect::Horizontal() const {
  return !scroll || scroll->horizontal;
}

float SnapScrollRect::Position() const {
  if (!scroll) return 0;
  return Horizontal() ? scroll->horizontalNormalizedPosition()
                      : scroll->verticalNormalizedPosition();
}

void SnapScrollRect::SetPosition(float value) {
  if (!scroll) return;
  if (Horizontal()) {
    scroll->SetHorizontalNormalizedPosition(value);
  } else {
    scroll->SetVerticalNormalizedPosition(value);
  }
}

void SnapScrollRect::Update() {
  if (!lerp || !scroll) return;
  // The share of the remaining gap closed this frame, so the movement slows near the target. With
  // elasticity 0.1, speed 10 and a frame of 0.02 s it is 0.02; the upper clamp keeps a long frame
  // from overshooting.
  const float fraction = std::clamp(
      scroll->elasticity * static_cast<float>(speed) * time().unscaledDeltaTime, 0.0f, 1.0f);
  const float now = Position();
  const float next = now + (target - now) * fraction;
  if (std::fabs(next - target) <= kSnapTolerance) {
    SetPosition(target);
    lerp = false;
  } else {
    SetPosition(next);
  }
}

void SnapScrollRect::ChangePage(int i, bool animate) {
  if (screens <= 0) return;
  index = std::clamp(i, 0, screens - 1);
  target = points[static_cast<size_t>(index)];
  if (scroll) scroll->StopMovement();
  if (animate) {
    lerp = true;
  } else {
    lerp = false;
    SetPosition(target);
  }
  UpdateIndicators();
  // Raised even when clamping leads back to the current page, as with NextPage on the last one, so
  // listeners must accept repeats.
  onPageChanged.Invoke(index);
  if (scaleItem.enabled) UpdateScales(animate);
}

void SnapScrollRect::MoveToPage(int i) {
  ChangePage(i, true);
}

void SnapScrollRect::SetPage(int i) {
  ChangePage(i, false);
}

void SnapScrollRect::NextPage() {
  MoveToPage(index + 1);
  Sound::PlayDefaultClick();
}

void SnapScrollRect::PreviousPage() {
  MoveToPage(index - 1);
  Sound::PlayDefaultClick();
}

void SnapScrollRect::UpdateIndicators() {
  for (size_t k = 0; k < indicators.size(); ++k) {
    if (indicators[k]) indicators[k]->SetActive(static_cast<int>(k) == index);
  }
  if (tabName) tabName->text = tabNamePrefix + std::to_string(index + 1);
}

void SnapScrollRect::UpdateScales(bool animate) {
  const std::vector<engine::GameObject*> pages = Pages();
  for (size_t k = 0; k < pages.size(); ++k) {
    const float scale = static_cast<int>(k) == index ? scaleItem.scaleTo : scaleItem.scaleNormal;
    if (animate) {
      engine::Tween::ScaleTo(*pages[k], scale, scaleItem.time).SetUnscaled(true);
    } else {
      // A tween left from an earlier animated change would go on overwriting the scale set here.
      engine::Tween::CancelAll(*pages[k]);
      pages[k]->transform().SetLocalScale({scale, scale});
    }
  }
}

int SnapScrollRect::NearestPage(float f) const {
  int best = 0;
  for (int i = 1; i < static_cast<int>(points.size()); ++i) {
    if (std::fabs(points[static_cast<size_t>(i)] - f) <
        std::fabs(points[static_cast<size_t>(best)] - f)) {
      best = i;
    }
  }
  return best;
}

// Walks from the current page in the swipe's direction, two pages on at most, to the first page
// that is ahead of `f` or within a fifth of a step of it. With points 0.25 apart, index 1,
// direction 1 and `f` 0.32, page 1 is behind and 0.07 away, over the 0.05 allowed, so page 2 at
// 0.5 is picked. If none fits, the end page on that side is the answer.
int SnapScrollRect::FastSwipePage(float f) const {
  if (points.size() < 2) return 0;
  const float step = points[1] - points[0];
  const bool forward = direction > 0;
  for (int i = index; i >= 0 && i < screens && std::abs(i - index) <= 2; i += direction) {
    const float p = points[static_cast<size_t>(i)];
    if (std::fabs(p - f) <= 0.2f * step || (forward && p > f) || (!forward && p < f)) return i;
  }
  return forward ? screens - 1 : 0;
}

void SnapScrollRect::OnBeginDrag(engine::PointerEventData& /*e*/) {
  // Makes a pick still waiting from the last swipe stale, so it cannot pull the list away from the
  // finger.
  ++dragSerial_;
  beginDragTimer = static_cast<float>(time().unscaledTime);
  lerp = false;
}

void SnapScrollRect::OnDrag(engine::PointerEventData& /*e*/) {
  lerp = false;
}

void SnapScrollRect::OnEndDrag(engine::PointerEventData& /*e*/) {
  if (screens <= 0) return;
  if (static_cast<float>(time().unscaledTime) - beginDragTimer <= kFastSwipeSeconds) {
    direction = scroll && scroll->velocity().x > 0 ? -1 : 1;
    const int serial = dragSerial_;
    // The position is read when the timer fires, not when the finger lifts, so any coasting in
    // between counts towards the page picked.
    Timer::ScheduleUnscaled(this, kFastSwipePickDelay, [this, serial] {
      if (serial == dragSerial_) MoveToPage(FastSwipePage(Position()));
    });
  } else {
    MoveToPage(NearestPage(Position()));
  }
}
