/*
 * Grows a chain of hinged segments at its anchor end. Awake makes the first segment and ties the
 * loose end to it; Update then compares the newest segment's distance from the anchor with
 * minDiastance and calls CreateRope, at most once per frame. SpawnSegment hinges each new segment
 * to the anchor, and CreateRope moves the previous segment's hinge over to the newcomer.
 */
#include "player/rope_controll.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/transform.h"

namespace {

engine::Rigidbody2D* BodyOf(engine::GameObject* o) {
  return o ? o->GetComponent<engine::Rigidbody2D>() : nullptr;
}
engine::HingeJoint2D* HingeOf(engine::GameObject* o) {
  return o ? o->GetComponent<engine::HingeJoint2D>() : nullptr;
}

}  // namespace

engine::GameObject* RopeControll::SpawnSegment() {
  engine::Rigidbody2D* anchorBody = BodyOf(_anchor);
  if (!_ropePrefab || !anchorBody) {
    engine::Log::Error("RopeControll: segment template or anchor body missing");
    return nullptr;
  }
  engine::GameObject* segment = scene().Instantiate(_ropePrefab, &gameObject());
  engine::HingeJoint2D* hinge = HingeOf(segment);
  // The lookups pass null through, so a failed instantiation ends up here too. An incomplete
  // segment is destroyed before it is counted.
  if (!segment || !hinge || !BodyOf(segment)) {
    engine::Log::Error("RopeControll: a rope segment needs a hinge joint and a rigid body");
    if (segment) scene().Destroy(segment);
    return nullptr;
  }
  hinge->SetConnectedBody(anchorBody);
  ++segmentCount_;
  return segment;
}

void RopeControll::Awake() {
  _lastRope = SpawnSegment();
  // With no first segment _lastRope stays null, and Update then does nothing.
  if (!_lastRope) return;
  if (engine::HingeJoint2D* end = HingeOf(_player)) {
    end->SetConnectedBody(BodyOf(_lastRope));
  } else {
    engine::Log::Error("RopeControll: the loose end has no hinge joint");
  }
  _curRope = _lastRope;
}

void RopeControll::Update() {
  if (!_anchor || !_lastRope) return;
  const engine::Vec2 anchorPos = _anchor->transform().position();
  if (engine::Distance(anchorPos, _lastRope->transform().position()) <= minDiastance) return;
  if (_player && segmentCount_ < maxSegments) {
    engine::Log::Debug("RopeControll: anchor to end {}",
                       engine::Distance(anchorPos, _player->transform().position()));
  }
  CreateRope();
}

void RopeControll::CreateRope() {
  if (segmentCount_ >= maxSegments) {
    if (!capReported_) {
      engine::Log::Error("RopeControll: chain reached {} segments; it stops growing", maxSegments);
      capReported_ = true;
    }
    return;
  }
  engine::GameObject* segment = SpawnSegment();
  if (!segment) return;
  _lastRope = segment;
  // _curRope still names the older segment here: anchor-A-player becomes anchor-B-A-player by
  // pointing A's hinge at B. Advancing _curRope any earlier would make B connect to itself.
  if (engine::HingeJoint2D* previous = HingeOf(_curRope)) {
    previous->SetConnectedBody(BodyOf(_lastRope));
  }
  _curRope = _lastRope;
}
