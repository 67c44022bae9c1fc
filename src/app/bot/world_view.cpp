/*
 * Flattens the scene into plain positions, sizes and motions that can be predicted without
 * touching the engine again. Read takes the rocket and shield from their refs, then walks
 * everything under the spawn region and sorts it by tag into rubies and obstacles. Each obstacle
 * is reduced to one circle by EnclosingCircle, and its motion is split into velocity and constant
 * acceleration, the form PositionAt expects.
 */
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

// Scaled by each dynamic body's own gravity scale before use.
constexpr float kGravity = -9.81f;

/// A circle holding all of a body's colliders, in the body's own (local)
/// units: a hinged arm is judged by where the arm is, not by its hinge.
struct Reach {
  engine::Vec2 centre;
  float radius = 0;
};

// Two circles of radius 1 at (0, 0) and (4, 0) span x from -1 to 5, so the centre is (2, 0) and
// the radius 2 + 1 = 3. The result holds them all but need not be the smallest such circle.
Reach EnclosingCircle(const engine::Rigidbody2D& body, float fallback) {
  // The middle of the colliders' extents first, then the farthest point.
  engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  auto extend = [&](engine::Vec2 p, float r) {
    lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
    hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
  };
  // Both passes go through this one visitor, so the radius is measured over exactly the points
  // that set the centre.
  auto each = [&](auto&& visit) {
    for (const engine::Collider2D* c : body.attachedColliders()) {
      // Triggers and disabled colliders do not push anything, so they add no size.
      if (c->isTrigger() || !c->enabled()) continue;
      const engine::Vec2 at = c->offset();
      if (auto* circle = dynamic_cast<const engine::CircleCollider2D*>(c)) {
        visit(at, circle->radius());
      } else if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(c)) {
        const engine::Vec2 h = box->size() * 0.5f;
        for (engine::Vec2 corner : {h, engine::Vec2{-h.x, h.y}, -h, engine::Vec2{h.x, -h.y}}) {
          visit(at + corner, 0.0f);
        }
      } else if (auto* poly = dynamic_cast<const engine::PolygonCollider2D*>(c)) {
        for (engine::Vec2 p : poly->points()) visit(at + p, 0.0f);
      }
    }
  };
  each(extend);
  // The bounds are still inverted, so no collider was visited; the fallback is returned as it is,
  // unscaled.
  if (lo.x > hi.x) return {{0, 0}, fallback};
  Reach reach{(lo + hi) * 0.5f, 0};
  each([&](engine::Vec2 p, float r) {
    reach.radius = std::max(reach.radius, engine::Distance(p, reach.centre) + r);
  });
  const engine::Vec2 s = body.gameObject().transform().lossyScale();
  // The larger axis keeps the circle big enough under uneven scale: radius 0.5 at scale (2, 0.5)
  // becomes 1. The centre stays local, because the caller's TransformPoint applies the scale to
  // it.
  reach.radius *= std::max(std::fabs(s.x), std::fabs(s.y));
  return reach;
}

}  // namespace

void WorldView::Read(const scenes::MainSceneRefs& refs, bool playing, Sight sight) {
  // Cleared before any early return, so a scene without a spawn region gives empty lists, not last
  // frame's.
  obstacles.clear();
  rubies.clear();

  if (refs.player) {
    engine::GameObject& rocketObject = refs.player->gameObject();
    rocket = rocketObject.transform().position();
    if (auto* body = rocketObject.GetComponent<engine::Rigidbody2D>()) {
      // The present radius is the fallback, so a body with no usable collider leaves it unchanged.
      rocketRadius = EnclosingCircle(*body, rocketRadius).radius;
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
    // Children are queued before the node is judged, so an untagged or skipped parent does not
    // hide tagged objects below it.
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
    // Index in the high half, generation in the low half: an index used again under a new
    // generation gives a different key.
    seen.key = (uint64_t{o.id().index} << 32) | o.id().generation;
    const Reach reach = EnclosingCircle(*body, 0.5f);
    seen.position = t->TransformPoint(reach.centre);
    seen.radius = reach.radius;
    obstacles.push_back(seen);
    if (sight == Sight::kDrawn) continue;

    SeenObstacle& moving = obstacles.back();
    moving.velocity = body->velocity();
    const auto* behaviour = o.GetComponent<Obstacle>();
    // A body with noGravity counts as riding even if it is dynamic, so it gets no acceleration.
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
