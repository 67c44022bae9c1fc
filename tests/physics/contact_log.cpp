/*
 * Appends the other object's name on each contact or trigger callback, keeping only the latest
 * collision's relative velocity.
 */
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "physics_fixture.h"

void ContactLog::OnCollisionEnter2D(const engine::Collision2D& c) {
  collisions.push_back(c.gameObject->name());
  lastRelativeVelocity = c.relativeVelocity;
}

void ContactLog::OnTriggerEnter2D(engine::Collider2D& other) {
  triggers.push_back(other.gameObject().name());
}
