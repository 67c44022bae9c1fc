#include "app/bot/world_view.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/transform.h"
#include "player/my_player.h"
#include "player/protection.h"
#include "player/ruby.h"
#include "scenes/main/main_scene_refs.h"
#include "track/obstacle.h"
#include "track/track_motion.h"

namespace app {

namespace {

constexpr float kGravity = -9.81f;

/// Radius of a circle around the object's position holding all its colliders.
float EnclosingRadius(const engine::Rigidbody2D& body, float fallback) {
  float r = 0;
  const engine::Vec2 s = body.gameObject().transform().lossyScale();
  const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
  for (const engine::Collider2D* c : body.attachedColliders()) {
    if (c->isTrigger() || !c->enabled()) continue;
    const float reach = c->offset().Length();
    if (auto* circle = dynamic_cast<const engine::CircleCollider2D*>(c)) {
      r = std::max(r, (reach + circle->radius()) * scale);
    } else if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(c)) {
      r = std::max(r, (reach + box->size().Length() * 0.5f) * scale);
    } else if (auto* poly = dynamic_cast<const engine::PolygonCollider2D*>(c)) {
      for (engine::Vec2 p : poly->points()) r = std::max(r, (reach + p.Length()) * scale);
    }
  }
  return r > 0 ? r : fallback;
}

}  // namespace

void WorldView::Read(const scenes::MainSceneRefs& refs, bool playing, Sight sight) {
  obstacles.clear();
  rubies.clear();

  if (refs.player) {
    engine::GameObject& rocketObject = refs.player->gameObject();
    rocket = rocketObject.transform().position();
    if (auto* body = rocketObject.GetComponent<engine::Rigidbody2D>()) {
      rocketRadius = EnclosingRadius(*body, rocketRadius);
    } else if (auto* circle = rocketObject.GetComponent<engine::CircleCollider2D>()) {
      rocketRadius = circle->radius();
    }
  }
  if (refs.protection) {
    shield = refs.protection->transform().position();
    if (refs.protection->collider) {
      shieldRadius = refs.protection->collider->radius();
      shieldSolid = refs.protection->collider->enabled();
    }
  }
  if (!refs.spawnRegion) return;

  walk_.clear();
  walk_.push_back(refs.spawnRegion);
  while (!walk_.empty()) {
    engine::Transform* t = walk_.back();
    walk_.pop_back();
    for (engine::Transform* child : t->children()) walk_.push_back(child);
    engine::GameObject& o = t->gameObject();
    if (!o.activeInHierarchy() || o.destroyPending()) continue;
    if (o.CompareTag("Ruby")) {
      rubies.push_back(t->position());
      continue;
    }
    if (!o.CompareTag("Obstacle")) continue;
    auto* body = o.GetComponent<engine::Rigidbody2D>();
    if (!body || !body->simulated()) continue;

    SeenObstacle seen;
    seen.key = (uint64_t{o.id().index} << 32) | o.id().generation;
    seen.position = t->position();
    seen.radius = EnclosingRadius(*body, 0.5f);
    obstacles.push_back(seen);
    if (sight == Sight::kDrawn) continue;

    SeenObstacle& moving = obstacles.back();
    moving.velocity = body->velocity();
    const auto* behaviour = o.GetComponent<Obstacle>();
    const bool rides = body->isKinematic() || (behaviour && behaviour->noGravity);
    if (rides) {
      // Riding bodies are carried by the track, not by their own velocity.
      if (playing) moving.velocity.y -= track_motion::kRideSpeed;
    } else if (body->isDynamic()) {
      moving.acceleration = {0, kGravity * body->gravityScale()};
    }
  }
}

}  // namespace app
