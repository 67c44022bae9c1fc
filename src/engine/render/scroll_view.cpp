/*
 * Moves the content by changing its anchored position, while edges and positions are measured on
 * world rectangles. OffsetFor is the shared edge test: given a planned move, it returns the
 * correction that would bring the content back inside. Dragging applies that correction in part or
 * in full; LateUpdate uses it for the spring and the clamp once the finger is gone. During a drag
 * LateUpdate only measures speed, which then feeds the glide after release.
 */
#include "engine/render/scroll_view.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/render/rect_mask.h"

namespace engine {

namespace {

float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

/// Beyond an edge the content follows the finger less and less: the
/// displacement tends to the viewport's size.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100 and a stretch of 100, k is 1 - 1/1.55, about 0.355, so the content goes
  // about 35.5 past the edge.
  float k = 1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1);
  return k * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

/// A critically damped spring toward `target` taking about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollView::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

void ScrollView::Awake() {
  if (RectTransform* v = View()) {
    if (!v->gameObject().GetComponent<RectMask>()) v->gameObject().AddComponent<RectMask>();
  }
}

// A zero scale is replaced by 1 because MoveContent divides by the result.
Vec2 ScrollView::ContentParentScale() const {
  RectTransform* c = content.get();
  if (!c) return {1, 1};
  GameObject* p = c->gameObject().parent();
  RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
  Vec2 s = prt ? prt->WorldScale() : Vec2{1, 1};
  if (s.x == 0) s.x = 1;
  if (s.y == 0) s.y = 1;
  return s;
}

void ScrollView::MoveContent(Vec2 delta) {
  RectTransform* c = content.get();
  if (!c || (delta.x == 0 && delta.y == 0)) return;
  Vec2 s = ContentParentScale();
  // The anchored position is in the parent's units: under a parent scaled by 2, a move of 10
  // canvas units adds 5.
  c->anchoredPosition += Vec2{delta.x / s.x, delta.y / s.y};
}

// Example for one axis with the view at 0..100 and content at 0..300: a delta of 20 would leave a
// gap at the start, so the offset is -20; a delta of -250 would put the end at 50, so it is 50.
// Axes that are off or unrestricted get 0.
Vec2 ScrollView::OffsetFor(Vec2 delta) const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return {};
  Rect cr = c->WorldRect(), vr = v->WorldRect();
  Vec2 offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (!AxisOn(axis) || movementType == MovementType::kUnrestricted) continue;
    float min = At(cr.min(), axis) + At(delta, axis);
    float max = At(cr.max(), axis) + At(delta, axis);
    float vmin = At(vr.min(), axis), vmax = At(vr.max(), axis);
    float csize = max - min, vsize = vmax - vmin;
    if (csize <= vsize) {
      // Content smaller than the view rests against its start edge.
      At(offset, axis) = vmin - min;
    } else if (min > vmin) {
      At(offset, axis) = vmin - min;
    } else if (max < vmax) {
      At(offset, axis) = vmax - max;
    }
  }
  return offset;
}

Vec2 ScrollView::OutOfBounds() const {
  return OffsetFor({});
}

// Content at -50..250 in a view at 0..100 hides 200 and reads 50/200 = 0.25. The result is not
// clamped, so content pulled past an edge reads below 0 or above 1.
float ScrollView::NormalizedOn(int axis) const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return 0;
  Rect cr = c->WorldRect(), vr = v->WorldRect();
  float hidden = At(cr.size(), axis) - At(vr.size(), axis);
  if (hidden <= 0) return 0;
  return (At(vr.min(), axis) - At(cr.min(), axis)) / hidden;
}

void ScrollView::SetNormalizedOn(int axis, float value) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  // NaN and both infinities become 0 before the clamp.
  value = mathf::Clamp01(std::isfinite(value) ? value : 0);
  Rect cr = c->WorldRect(), vr = v->WorldRect();
  float hidden = At(cr.size(), axis) - At(vr.size(), axis);
  if (hidden <= 0) return;
  float wantedMin = At(vr.min(), axis) - value * hidden;
  Vec2 delta;
  At(delta, axis) = wantedMin - At(cr.min(), axis);
  // A request for the position already shown moves nothing and raises no event.
  if (std::fabs(At(delta, axis)) < 1e-4f) return;
  MoveContent(delta);
  onValueChanged.Invoke(normalizedPosition());
}

// The axes are set one after the other, so a listener can be called twice, the first time with y
// still at its old value.
void ScrollView::SetNormalizedPosition(Vec2 p) {
  SetNormalizedOn(0, p.x);
  SetNormalizedOn(1, p.y);
}

void ScrollView::OnPointerDown(PointerEventData& /*e*/) {
  velocity_ = {};
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c || !isActiveAndEnabled()) return;
  dragging_ = true;
  velocity_ = {};
  // OnDrag works from these two start points and not from the previous event, so edge resistance
  // does not build up from one event to the next.
  pointerStart_ = e.canvasPosition;
  contentStart_ = c->WorldRect().min();
}

void ScrollView::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!dragging_ || !c) return;
  Vec2 pointerDelta = e.canvasPosition - pointerStart_;
  Vec2 wanted =
      contentStart_ + Vec2{horizontal ? pointerDelta.x : 0, vertical ? pointerDelta.y : 0};
  Vec2 delta = wanted - c->WorldRect().min();
  Vec2 offset = OffsetFor(delta);
  RectTransform* v = View();
  Vec2 viewSize = v ? v->WorldRect().size() : Vec2{};
  for (int axis = 0; axis < 2; ++axis) {
    float o = At(offset, axis);
    if (o == 0) continue;
    if (movementType == MovementType::kElastic) {
      // Adding `o` alone would stop at the edge; taking off the rubber part leaves the content
      // that far beyond it. At 100 past the start of a 100 view, `o` is -100 and the delta changes
      // by about -64.5.
      At(delta, axis) += o - RubberDelta(o, At(viewSize, axis));
    } else if (movementType == MovementType::kClamped) {
      At(delta, axis) += o;
    }
  }
  MoveContent(delta);
  if (delta.x != 0 || delta.y != 0) onValueChanged.Invoke(normalizedPosition());
}

// The velocity is kept, so the next LateUpdate can glide on with it.
void ScrollView::OnEndDrag(PointerEventData& /*e*/) {
  dragging_ = false;
}

void ScrollView::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = time().unscaledDeltaTime;
  // Read before this frame's own movement, so during a drag it shows where OnDrag left the
  // content.
  Vec2 contentMin = c->WorldRect().min();
  if (!dragging_ && dt > 0) {
    Vec2 offset = OutOfBounds();
    Vec2 delta;
    for (int axis = 0; axis < 2; ++axis) {
      if (!AxisOn(axis)) {
        At(velocity_, axis) = 0;
        continue;
      }
      float o = At(offset, axis);
      float& vel = At(velocity_, axis);
      if (movementType == MovementType::kElastic && o != 0) {
        float pos = At(contentMin, axis);
        // `vel` refers into velocity_, so a glide that crosses an edge hands its speed to the
        // spring.
        float next = SmoothDamp(pos, pos + o, vel, elasticity, dt);
        if (std::fabs(vel) < 1) vel = 0;
        At(delta, axis) = next - pos;
      } else if (inertia) {
        // Raising the rate to the power dt makes the slowing independent of frame rate: two
        // half-second steps leave the same speed as one full second.
        vel *= std::pow(decelerationRate, dt);
        // The decay alone would never reach zero, so speeds under one unit per second are cut off.
        if (std::fabs(vel) < 1) vel = 0;
        At(delta, axis) = vel * dt;
      } else {
        vel = 0;
      }
    }
    if (movementType == MovementType::kClamped) {
      // Checks the glide step before it is made, shortens it to end at the edge, and drops the
      // speed on the axis that hit.
      Vec2 o = OffsetFor(delta);
      delta += o;
      if (o.x != 0) velocity_.x = 0;
      if (o.y != 0) velocity_.y = 0;
    }
    MoveContent(delta);
  }
  if (dragging_ && inertia && dt > 0 && hasLast_) {
    Vec2 frameVelocity = (contentMin - lastContentMin_) / dt;
    // Blends instead of replacing, so one uneven frame does not decide the release speed; at 0.016
    // s a frame it goes 16% of the way.
    velocity_ = mathf::Lerp(velocity_, frameVelocity, dt * 10);
  }
  Vec2 now = c->WorldRect().min();
  // Drags are left out because OnDrag has already raised the event. The first pass has no earlier
  // position to compare with.
  if (hasLast_ && !(now == lastContentMin_) && !dragging_) {
    onValueChanged.Invoke(normalizedPosition());
  }
  lastContentMin_ = now;
  hasLast_ = true;
}

}  // namespace engine
