#pragma once
// Small tweens: scale or move one object to a value over a duration with
// easing, e.g. the shop page that grows when it becomes current.
//
//   Tween::ScaleTo(page, 1.2f, 0.3f).OnComplete([] { ... });
//
// The tween lives in a Tweener component on the object, so it ends with its
// object: destroying the object mid-tween is safe and its completion never
// runs. A new tween of the same kind on the same object replaces the running
// one (which is cancelled without completing). Tweens advance in the object's
// Update, in game time unless made unscaled, and pause while the object is
// inactive.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render/animation/easing.h"

namespace engine {

class Tweener;

/// Refers to one running tween; stays safe after the tween or its object ended.
class TweenHandle {
 public:
  TweenHandle() = default;
  /// Stops the tween where it is; its completion does not run.
  void Cancel();
  /// Running: not finished, cancelled, replaced or gone with its object.
  bool active() const;
  /// Runs `callback` once when the tween reaches its end value.
  TweenHandle& OnComplete(std::function<void()> callback);
  /// Advances on real time, also while the time scale is 0.
  TweenHandle& SetUnscaled(bool unscaled = true);

 private:
  friend class Tween;
  TweenHandle(Tweener* owner, uint64_t id) : owner_(owner), id_(id) {}
  Ref<Tweener> owner_;
  uint64_t id_ = 0;
};

class Tween {
 public:
  /// Scales `object` from its current local scale to `to` in `duration` s.
  static TweenHandle ScaleTo(GameObject& object, Vec2 to, float duration,
                             Ease ease = Ease::kEaseOut);
  static TweenHandle ScaleTo(GameObject& object, float uniform, float duration,
                             Ease ease = Ease::kEaseOut) {
    return ScaleTo(object, Vec2{uniform, uniform}, duration, ease);
  }
  /// Moves `object` (its anchored position on a canvas, else its local
  /// position) from where it is to `to` in `duration` s.
  static TweenHandle MoveTo(GameObject& object, Vec2 to, float duration,
                            Ease ease = Ease::kEaseOut);
  /// Cancels every tween on `object`.
  static void CancelAll(GameObject& object);
};

/// Runs the tweens of its object. Added on demand by Tween; not meant to be
/// added by hand.
class Tweener : public Behaviour {
 public:
  enum class Kind { kScale, kMove };

  void Update() override;
  int runningCount() const { return static_cast<int>(tweens_.size()); }

 private:
  friend class Tween;
  friend class TweenHandle;
  struct Running {
    uint64_t id = 0;
    Kind kind = Kind::kScale;
    Vec2 from;
    Vec2 to;
    float duration = 0;
    Ease ease = Ease::kLinear;
    float elapsed = 0;
    bool unscaled = false;
    std::function<void()> onComplete;
  };
  // Not "Start": that is the behaviour's own first-frame hook.
  uint64_t Begin(Kind kind, Vec2 from, Vec2 to, float duration, Ease ease);
  Running* Find(uint64_t id);
  void Cancel(uint64_t id);
  void Apply(const Running& tween, float progress);

  std::vector<Running> tweens_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
