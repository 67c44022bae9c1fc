#pragma once
// A scroll view: the player drags `content` inside `viewport` (which clips
// it). Released beyond its edges, elastic content springs back within
// `elasticity` seconds; released with speed, it glides on (inertia) and slows
// by `decelerationRate` per second. Times are real time, so menus scroll
// while the game is paused.
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/pointer_events.h"
#include "engine/rect_transform.h"

namespace engine {

class ScrollView : public Behaviour,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { kUnrestricted, kElastic, kClamped };

  Ref<RectTransform> content;
  /// Defaults to this object's RectTransform. Gets a RectMask in Awake.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::kElastic;
  /// Seconds the spring takes to bring content back inside.
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the speed kept after one second.
  float decelerationRate = 0.135f;
  /// After the content moved, with the new normalized position.
  Event<Vec2> onValueChanged;

  /// Content speed in canvas units per second.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }

  /// 0 shows the left (bottom) end of the content, 1 the right (top) end.
  /// Content no larger than the viewport reads 0.
  Vec2 normalizedPosition() const { return {NormalizedOn(0), NormalizedOn(1)}; }
  /// Scrolls so the position reads `p`, each component clamped to [0, 1].
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return NormalizedOn(0); }
  float verticalNormalizedPosition() const { return NormalizedOn(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedOn(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedOn(1, v); }
  /// How far (canvas units) the content must move to be back inside its bounds.
  Vec2 OutOfBounds() const;
  void StopMovement() { velocity_ = {}; }

  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  RectTransform* View() const;
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(int axis, float v);
  /// Moves the content by `delta` canvas units.
  void MoveContent(Vec2 delta);
  Vec2 OffsetFor(Vec2 delta) const;
  Vec2 ContentParentScale() const;
  bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;  // content rectangle's minimum corner at drag start
  Vec2 lastContentMin_;
  bool hasLast_ = false;
};

}  // namespace engine
