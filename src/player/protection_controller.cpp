#include "player/protection_controller.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/rect_transform.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/main_controller.h"
#include "player/protection.h"
#include "screens/challenge_controller.h"

ProtectionController* ProtectionController::Instance = nullptr;

float ProtectionController::LerpAngle(float current, float target, float fraction) {
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return current + delta * engine::mathf::Clamp01(fraction);
}

void ProtectionController::Awake() {
  Instance = this;
  ComputeLimits();
}

void ProtectionController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ProtectionController::ComputeLimits() {
  engine::Transform* parent = transform().parent();
  auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!parentRect) {
    engine::Log::Error("ProtectionController: the drag area's parent has no rectangle");
    return;
  }
  // The element's canvas units, scaled by the parent's own x scale for both
  // axes, then turned into world units.
  const engine::Vec2 size =
      parentRect->size() * parent->localScale().x / engine::kCanvasUnitsPerWorldUnit;
  // The radius as set on the collider, not scaled: the scene keeps the shield
  // at scale 1. Read from the component itself, which may not have woken yet.
  float r = 0;
  if (protection) {
    if (auto* c = protection->gameObject().GetComponent<engine::CircleCollider2D>())
      r = c->radius();
  } else {
    engine::Log::Error("ProtectionController: no shield set");
  }
  limitSize = {size.x * 0.5f - r, size.y * 0.5f - r};
  limitCentre = parentRect->WorldRect().center() / engine::kCanvasUnitsPerWorldUnit;
}

engine::Vec2 ProtectionController::FingerWorldPoint(const engine::PointerEventData& e) const {
  if (auto* input = engine().GetSystem<engine::InputSystem>()) {
    return input->viewport().ScreenToWorld(input->pointerPosition());
  }
  return e.canvasPosition / engine::kCanvasUnitsPerWorldUnit;
}

engine::Vec2 ProtectionController::ShieldPosition() const {
  return protection->transform().position();
}

engine::Vec2 ProtectionController::ClampToBox(engine::Vec2 p) const {
  const engine::Vec2 lo = limitCentre - limitSize, hi = limitCentre + limitSize;
  return {engine::mathf::Clamp(p.x, lo.x, hi.x), engine::mathf::Clamp(p.y, lo.y, hi.y)};
}

void ProtectionController::OnBeginDrag(engine::PointerEventData& e) {
  if (!protection) return;
  // A loaded challenge level waits for the first touch, which then goes on
  // to move the shield.
  if (!MainController::IsClassicMode() && MainController::IsLoaded()) {
    if (MainController::instance) MainController::instance->StartGame();
    protection->StartRocket();
    if (ChallengeController::Instance) ChallengeController::Instance->ShowPauseBtn(true);
  }
  if (MainController::IsPlaying()) {
    lastMousePosition = FingerWorldPoint(e);
    lastPos = ShieldPosition();
  }
}

void ProtectionController::OnDrag(engine::PointerEventData& e) {
  if (!protection || !protection->rb || !MainController::IsPlaying()) return;
  engine::Rigidbody2D* rb = protection->rb;
  const engine::Vec2 w = FingerWorldPoint(e);
  const float previousX = newPos.x;
  newPos = ClampToBox(lastPos + (w - lastMousePosition));
  rb->MovePosition(newPos);

  const float target = newPos.x > previousX ? kTiltRight : kTiltLeft;
  const float fraction = time().deltaTime * static_cast<float>(speed);
  rb->MoveRotation(LerpAngle(rb->rotation(), target, fraction));
  protection->RemoveVelocity();

  // At an edge the anchors follow the finger, so a finger that overshoots
  // the box builds no dead zone: moving back inward moves the shield at once.
  // The shield's anchor is the commanded edge position, not where the body
  // still is before the step carries out the move.
  const engine::Vec2 lo = limitCentre - limitSize, hi = limitCentre + limitSize;
  const bool atEdge = newPos.x == lo.x || newPos.x == hi.x || newPos.y == lo.y || newPos.y == hi.y;
  if (atEdge) {
    lastMousePosition = w;
    lastPos = newPos;
  }
}

void ProtectionController::OnEndDrag(engine::PointerEventData& /*e*/) {
  StartRotate();
}

void ProtectionController::StartRotate() {
  if (protection && protection->rb) protection->rb->MoveRotation(0.0f);
}

void ProtectionController::Update() {
  if (!protection || !protection->rb) return;
  const engine::Vec2 current = ShieldPosition();
  const engine::Vec2 c = ClampToBox(current);
  // Obstacles may have pushed the shield out of the box.
  if (c.x != current.x || c.y != current.y) {
    protection->rb->MovePosition(c);
    protection->RemoveVelocity();
  }
}
