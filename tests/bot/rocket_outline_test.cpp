// The rocket's colliders follow its picture: a hit counts when the pictures
// touch. Every solid pixel of the drawn rocket lies inside its colliders, and
// no collider reaches past the picture, within a couple of pixels (the
// outline's ink). The real scene's rocket against the real art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/sprites.h"
#include "bot/real_scene_fixture.h"
#include "engine/game_object.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "player/my_player.h"

namespace {

using bot_test::RealGame;

/// Inside a convex polygon, either winding.
bool Inside(const std::vector<engine::Vec2>& poly, engine::Vec2 p) {
  bool left = false, right = false;
  for (size_t i = 0; i < poly.size(); ++i) {
    const engine::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    left = left || cross > 0;
    right = right || cross < 0;
  }
  return !(left && right);
}

TEST(RocketOutline, TheCollidersCoverThePictureAndNoMore) {
  RealGame game(1, "rocket-outline");
  ASSERT_TRUE(game.ok());
  game.Frames(1);
  engine::GameObject& rocket = game.refs().player->gameObject();
  std::vector<std::vector<engine::Vec2>> parts;
  for (const auto& b : rocket.behaviours()) {
    if (auto* poly = dynamic_cast<engine::PolygonCollider2D*>(b.get())) {
      parts.push_back(poly->points());
    }
  }
  ASSERT_FALSE(parts.empty());
  // The picture: the Body child, its sprite centred on it.
  const engine::SpriteRenderer* picture = nullptr;
  for (engine::Transform* child : rocket.transform().children()) {
    if (child->gameObject().name() == "Body") {
      picture = child->gameObject().GetComponent<engine::SpriteRenderer>();
    }
  }
  ASSERT_TRUE(picture && picture->sprite);
  const engine::Transform& body = picture->gameObject().transform();
  const engine::Vec2 size{picture->sprite->worldSize().x * body.localScale().x,
                          picture->sprite->worldSize().y * body.localScale().y};
  const art::Image image = art::MakeRocketBody();
  const float pixel = size.x / static_cast<float>(image.width());
  const float slack = 2.5f * pixel;  // the ink line's half width and a pixel
  auto local = [&](float px, float py) {
    return engine::Vec2{body.localPosition().x + (px / image.width() - 0.5f) * size.x,
                        body.localPosition().y + (0.5f - py / image.height()) * size.y};
  };
  auto covered = [&](engine::Vec2 p) {
    for (const auto& part : parts) {
      if (Inside(part, p)) return true;
      for (engine::Vec2 d : {engine::Vec2{slack, 0}, engine::Vec2{-slack, 0},
                             engine::Vec2{0, slack}, engine::Vec2{0, -slack}}) {
        if (Inside(part, p + d)) return true;
      }
    }
    return false;
  };
  std::vector<engine::Vec2> solid;
  int uncovered = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.At(x, y)[3] < 200) continue;  // the soft shadow is no substance
      const engine::Vec2 p = local(x + 0.5f, y + 0.5f);
      solid.push_back(p);
      uncovered += !covered(p);
    }
  }
  ASSERT_GT(solid.size(), 1000u);
  EXPECT_LT(uncovered, static_cast<int>(solid.size() / 200))
      << uncovered << " of " << solid.size() << " solid pixels outside the colliders";
  // Each collider corner has the picture under it.
  for (const auto& part : parts) {
    for (engine::Vec2 corner : part) {
      const bool drawn = std::any_of(solid.begin(), solid.end(), [&](engine::Vec2 s) {
        return engine::Distance(s, corner) < slack + pixel;
      });
      EXPECT_TRUE(drawn) << "a collider corner at " << corner.x << ", " << corner.y
                         << " lies off the picture";
    }
  }
}

}  // namespace
