/*
 * StartRocket sets off two independent sequences: Update lifts the shield until it reaches height
 * zero, while ShowRope waits out its own delay, so neither depends on the other finishing.
 * Contacts then split by kind: obstacles arrive as collisions and stop the body, rubies arrive as
 * triggers and add to the balance. RemoveVelocity is shared with ProtectionController, which also
 * calls it while moving the shield.
 */
#include "player/protection.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/rope.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/audio/sound.h"
#include "wallet/currency_controller.h"

void Protection::Awake() {
  rb = gameObject().GetComponent<engine::Rigidbody2D>();
  collider = gameObject().GetComponent<engine::CircleCollider2D>();
}

void Protection::StartRocket() {
  if (Sound::instance) Sound::instance->PlayRocketStartButton(Sound::ButtonStartGame::StartGame);
  startRocket = true;
  if (player) player->SetActive(true);
  if (fireRocket) fireRocket->SetActive(true);
  if (rb) {
    rb->SetBodyType(engine::RigidbodyType2D::kDynamic);
    rb->SetAwake(true);
  }
  StartRoutine(ShowRope());
}

void Protection::RemoveVelocity() {
  if (!rb) return;
  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
}

engine::Routine Protection::ShowRope() {
  co_await engine::Wait(kShowRopeDelay);
  // Checked after the wait, so the rope is judged as it stands when it is due to appear.
  if (!rope) co_return;
  if (auto* r = rope->GetComponent<engine::Rope>()) r->rendererEnabled = true;
}

void Protection::Update() {
  // Scaled by frame time, so the rise takes equally long at any frame rate: from y = -4 it lasts
  // two seconds. The last step may end slightly above zero, as the height is not snapped.
  if (startRocket) transform().Translate({0, kRiseSpeed * time().deltaTime});
  // In place: from here on the shield can touch obstacles.
  if (startRocket && transform().position().y >= 0) {
    if (collider) collider->SetEnabled(true);
    startRocket = false;
  }
}

void Protection::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Obstacle")) return;
  if (vibrate) vibrate();
  if (Sound::instance) Sound::instance->CollisionAbstracle(Sound::Others::Collision);
  RemoveVelocity();
}

void Protection::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& ruby = other.gameObject();
  // A ruby already taken this frame waits for the end of the frame to go;
  // it must not pay twice.
  if (!ruby.CompareTag("Ruby") || ruby.destroyPending()) return;
  if (Sound::instance) Sound::instance->Stars(Sound::Others::Stars);
  CurrencyController::CreditBalance(1);
  scene().Destroy(&ruby);
}
