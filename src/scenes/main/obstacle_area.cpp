// The obstacle region and the catalogue of groups the controller places in
// it, with the drawing of every piece: rubies as pictures that the shield
// collects, obstacles as their own shapes in the one look of a danger, and
// decoration as faint flat shapes.
#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "player/ruby.h"
#include "scenes/main/main_build.h"
#include "scenes/main/shape_renderer.h"
#include "scenes/services.h"
#include "track/obstacle_catalogue.h"

namespace scenes::main_scene {

namespace {

/// A child carrying `sprite`, scaled so the picture spans `worldSize`.
void AddArt(engine::GameObject& piece, const std::shared_ptr<engine::Sprite>& sprite,
            engine::Vec2 worldSize, int layer) {
  engine::GameObject* art = piece.scene().CreateObject("Art", &piece);
  auto* renderer = art->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->sortingOrder = layer;
  const engine::Vec2 own = sprite->worldSize();
  art->transform().SetLocalScale({worldSize.x / own.x, worldSize.y / own.y});
}

engine::Vec2 PieceExtent(const ObstacleBodyDesc& desc) {
  switch (desc.shape) {
    case ObstacleShape::kBox:
      return desc.size;
    case ObstacleShape::kCircle:
      return {desc.radius * 2, desc.radius * 2};
    case ObstacleShape::kPolygon: {
      engine::Vec2 lo{0, 0}, hi{0, 0};
      for (const engine::Vec2& p : desc.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      return hi - lo;
    }
  }
  return {1, 1};
}

PieceDecorator MakeDecorator(engine::SpriteLibrary& library) {
  auto ruby = library.Get("ruby");
  return [&library, ruby](engine::GameObject& piece, const ObstacleBodyDesc& desc) {
    if (desc.role == PieceRole::kRuby) {
      const float d = ObstacleCatalogue::kRubyRadius * 2.5f;
      if (ruby) AddArt(piece, ruby, {d, d}, kRubyLayer);
      piece.AddComponent<Ruby>();
      return;
    }
    const int layer = desc.role == PieceRole::kDecoration ? kObstacleLayer + 1 : kObstacleLayer;
    if (!desc.sprite.empty()) {
      if (auto sprite = library.Get(desc.sprite)) {
        AddArt(piece, sprite, PieceExtent(desc), layer);
        return;
      }
      // Get() has logged the miss; the piece is drawn as its shape instead.
    }
    auto* shape = piece.AddComponent<ShapeRenderer>();
    shape->sortingOrder = layer;
    shape->color = desc.color;
    if (desc.role == PieceRole::kDecoration) shape->look = ShapeRenderer::Look::kScenery;
    shape->pivot = desc.role == PieceRole::kObstacle && desc.kind == ObstacleKind::kRotate;
    switch (desc.shape) {
      case ObstacleShape::kBox:
        shape->shape = ShapeRenderer::Shape::kBox;
        shape->size = desc.size;
        break;
      case ObstacleShape::kCircle:
        shape->shape = ShapeRenderer::Shape::kCircle;
        shape->radius = desc.radius;
        break;
      case ObstacleShape::kPolygon:
        shape->shape = ShapeRenderer::Shape::kPolygon;
        shape->points = desc.points;
        break;
    }
    const engine::Vec2 extent = PieceExtent(desc);
    // A thick outline whatever the size, yet thin enough on small pieces
    // that the face, inset by 1.6 rims on each side, keeps most of the width:
    // a small ball reads as a ball, not as a dark ring round a dot.
    shape->rim = std::clamp(std::min(extent.x, extent.y) * 0.12f, 0.05f, 0.09f);
  };
}

}  // namespace

void BuildObstacles(Build& b) {
  engine::GameObject* region = b.scene.CreateObject("ObstacleRegion");
  // At the screen's bottom edge, one unit per 100 track units: a group placed
  // at a tile's anchored position / 100 sits on that tile.
  region->transform().SetPosition({0, -9.6f});
  b.mc->spawnRegion = &region->transform();
  b.refs.spawnRegion = &region->transform();

  ObstacleCatalogue& catalogue = b.services.obstacles();
  catalogue.SetDecorator(MakeDecorator(b.ui.sprites));
  b.mc->obstaclePrefabs = catalogue.templates();
}

}  // namespace scenes::main_scene
