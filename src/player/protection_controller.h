#pragma once
// Turns the player's drags on a full-screen interface element into shield
// movement. The drag is relative: the shield moves by the finger's world
// distance from where the shield was when the drag began, kept inside a box
// the size of the element less the shield radius, and tilts toward the side
// it moves to.
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/pointer_events.h"

class Protection;

class ProtectionController : public engine::Behaviour,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
 public:
  /// Tilt while moving right (negative: clockwise) and left, in degrees.
  static constexpr float kTiltRight = -40.0f;
  static constexpr float kTiltLeft = 40.0f;

  /// The single instance; the last one created wins.
  static ProtectionController* Instance;

  /// The shield; set in the scene.
  Protection* protection = nullptr;
  /// World position of the finger at the drag's anchor.
  engine::Vec2 lastMousePosition;
  /// World position of the shield at the drag's anchor.
  engine::Vec2 lastPos;
  /// Half-extents, in world units, of the box the shield centre stays in,
  /// centred on the world origin at 9:16.
  engine::Vec2 limitSize;
  /// The box's centre: above the origin on a screen taller than 9:16,
  /// whose canvas grows upward from the same bottom edge.
  engine::Vec2 limitCentre;
  /// The last commanded shield position.
  engine::Vec2 newPos;
  /// Tilt rate: each drag event covers deltaTime × speed of the remaining
  /// angle. Set in the scene.
  int speed = 10;

  /// Turns the shield back to 0 degrees at the next physics step.
  void StartRotate();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  /// Rotation from `current` toward `target` by `fraction` (0..1) of the
  /// angle between them, the short way round, in degrees.
  static float LerpAngle(float current, float target, float fraction);

 private:
  void ComputeLimits();
  /// The finger's world point: the input system's pointer when there is one,
  /// else the point the event carries.
  engine::Vec2 FingerWorldPoint(const engine::PointerEventData& e) const;
  engine::Vec2 ShieldPosition() const;
  engine::Vec2 ClampToBox(engine::Vec2 p) const;
};
