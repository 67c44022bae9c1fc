/*
 * Copies the target's position at each physics step, through the body if Awake found one and
 * straight to the transform otherwise.
 */
#include "scenes/main/follow_body.h"

#include "engine/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/transform.h"

namespace scenes {

void FollowBody::Awake() {
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
}

void FollowBody::FixedUpdate() {
  if (!target) return;
  if (body_) {
    body_->MovePosition(target->position());
  } else {
    transform().SetPosition(target->position());
  }
}

}  // namespace scenes
