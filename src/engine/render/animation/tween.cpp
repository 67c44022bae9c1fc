/*
 * Starts scale and move tweens and steps them each frame in a per-object component. The starting
 * functions read the object's current value as the start, Begin stores it in `tweens_` under a
 * fresh id, and Update adds the frame time, writes the eased value and drops finished entries.
 * Handles keep that id rather than a pointer, since entries shift in the vector as others are
 * erased.
 */
#include "engine/render/animation/tween.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/animation/animated_properties.h"

namespace engine {

namespace {

Tweener& TweenerOf(GameObject& object) {
  if (auto* t = object.GetComponent<Tweener>()) return *t;
  return *object.AddComponent<Tweener>();
}

}  // namespace

void TweenHandle::Cancel() {
  if (Tweener* t = owner_.get()) t->Cancel(id_);
}

bool TweenHandle::active() const {
  Tweener* t = owner_.get();
  return t && t->Find(id_) != nullptr;
}

// Once the tween has ended the lookup fails and `callback` is dropped without running; a second
// call replaces the first callback.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (Tweener* t = owner_.get()) {
    if (auto* running = t->Find(id_)) running->onComplete = std::move(callback);
  }
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (Tweener* t = owner_.get()) {
    if (auto* running = t->Find(id_)) running->unscaled = unscaled;
  }
  return *this;
}

TweenHandle Tween::ScaleTo(GameObject& object, Vec2 to, float duration, Ease ease) {
  Tweener& t = TweenerOf(object);
  return {&t, t.Begin(Tweener::Kind::kScale, object.transform().localScale(), to, duration, ease)};
}

TweenHandle Tween::MoveTo(GameObject& object, Vec2 to, float duration, Ease ease) {
  Tweener& t = TweenerOf(object);
  return {&t, t.Begin(Tweener::Kind::kMove, GetAnimatedPosition(object), to, duration, ease)};
}

void Tween::CancelAll(GameObject& object) {
  if (auto* t = object.GetComponent<Tweener>()) t->tweens_.clear();
}

uint64_t Tweener::Begin(Kind kind, Vec2 from, Vec2 to, float duration, Ease ease) {
  // At most one tween per kind remains, so two never write the same property; a scale and a move
  // can still run together.
  std::erase_if(tweens_, [&](const Running& r) { return r.kind == kind; });
  uint64_t id = nextId_++;
  Running r;
  r.id = id;
  r.kind = kind;
  r.from = from;
  r.to = to;
  r.duration = std::max(duration, 0.0f);
  r.ease = ease;
  tweens_.push_back(std::move(r));
  return id;
}

Tweener::Running* Tweener::Find(uint64_t id) {
  auto it =
      std::find_if(tweens_.begin(), tweens_.end(), [&](const Running& r) { return r.id == id; });
  return it == tweens_.end() ? nullptr : &*it;
}

void Tweener::Cancel(uint64_t id) {
  std::erase_if(tweens_, [&](const Running& r) { return r.id == id; });
}

void Tweener::Apply(const Running& tween, float progress) {
  Vec2 value = tween.from + (tween.to - tween.from) * ApplyEase(tween.ease, progress);
  if (progress >= 1) value = tween.to;  // land exactly, whatever the easing's rounding
  if (tween.kind == Kind::kScale) {
    transform().SetLocalScale(value);
  } else {
    SetAnimatedPosition(gameObject(), value);
  }
}

void Tweener::Update() {
  // Completions run after the walk: they may start, replace or cancel tweens.
  std::vector<std::function<void()>> completed;
  for (auto it = tweens_.begin(); it != tweens_.end();) {
    Running& r = *it;
    r.elapsed += r.unscaled ? time().unscaledDeltaTime : time().deltaTime;
    // With a duration of 0.3, an elapsed 0.15 gives 0.5, which kEaseOut turns into 0.75. A zero
    // duration skips the division and finishes on its first update.
    float progress = r.duration <= 0 ? 1.0f : std::min(r.elapsed / r.duration, 1.0f);
    Apply(r, progress);
    if (progress >= 1) {
      // Moved out first, because the erase destroys the entry.
      if (r.onComplete) completed.push_back(std::move(r.onComplete));
      it = tweens_.erase(it);
    } else {
      ++it;
    }
  }
  // Cancelling a tween from here cannot hold back a completion already collected.
  for (auto& callback : completed) callback();
}

}  // namespace engine
