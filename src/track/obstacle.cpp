#include "track/obstacle.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "track/track_motion.h"

void Obstacle::Start() {
  rigid = gameObject().GetComponent<engine::Rigidbody2D>();
  // From now on the obstacle keeps its own place on the track, not its group's.
  engine::Transform* region =
      MainController::instance ? MainController::instance->spawnRegion : nullptr;
  transform().SetParent(region, true);
}

engine::Rigidbody2D* Obstacle::Body() {
  // Looks the body up if `rigid` is still null, so StartFall also works before Start has run.
  return rigid ? rigid : gameObject().GetComponent<engine::Rigidbody2D>();
}

void Obstacle::Update() {
  UpdateObstacle();
}

bool Obstacle::UpdateObstacle() {
  if ((noGravity || (rigid && rigid->isKinematic())) && MainController::IsPlaying()) {
    track_motion::Ride(transform(), time().deltaTime);
  }
  engine::Vec2 p = transform().position();
  if (p.y < track_motion::kLeaveBelowY || p.x > track_motion::kLeaveBeyondX ||
      p.x < -track_motion::kLeaveBeyondX) {
    // Callers must stop at once on false, as the object is already given up for destruction.
    scene().Destroy(&gameObject());
    return false;
  }
  return true;
}

void Obstacle::StartFall(bool hasCollision) {
  engine::Rigidbody2D* body = Body();
  if (body) body->SetBodyType(engine::RigidbodyType2D::kDynamic);
  // Clearing noGravity also ends the ride with the track, since the body is now dynamic. A fall
  // without a contact leaves the flag set, so a weightless obstacle keeps riding.
  if (hasCollision && noGravity) {
    noGravity = false;
    if (body) body->SetGravityScale(kKnockedGravityScale);
  }
}

void Obstacle::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!gameObject().CompareTag("Obstacle") || !collision.gameObject) return;
  const engine::GameObject& other = *collision.gameObject;
  if (!other.CompareTag("Obstacle") && !other.CompareTag("Protection") &&
      !other.CompareTag("Player")) {
    return;
  }
  if (IgnoresKnocks()) return;
  // A piece flung up off the screen would knock the next group's pieces
  // loose out of sight, and they would fall on the rocket with next to no
  // warning: above the screen a knock moves nothing.
  if (transform().position().y > track_motion::kScreenTopY) return;
  StartFall(true);
}
