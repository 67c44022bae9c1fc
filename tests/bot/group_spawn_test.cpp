// Every obstacle group of the catalogue, placed in the real Main scene with
// Box2D stepping: no piece touches another where the group is placed, so
// nothing is knocked loose before the player has seen the group (a touch at
// the placing would set a piece falling the moment the group comes in).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot/real_scene_fixture.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/transform.h"
#include "player/protection.h"
#include "track/obstacle.h"

namespace {

using bot_test::RealGame;

TEST(GroupSpawn, NoPieceTouchesAnotherWhereItsGroupIsPlaced) {
  RealGame game(1, "group-spawn");
  ASSERT_TRUE(game.ok());
  game.Frames(2);
  MainController* mc = game.refs().controller;
  ASSERT_NE(mc, nullptr);
  ASSERT_EQ(MainController::gameState, MainController::GameState::START) << "nothing rides";
  // Only the group's own pieces: the shield waiting at home, where the
  // groups are placed here, is kept out of their way.
  game.refs().protection->gameObject().SetActive(false);
  const size_t groups = mc->obstaclePrefabs.size();
  ASSERT_GE(groups, 10u);
  size_t checked = 0;
  for (size_t g = 0; g < groups; ++g) {
    mc->ClearObstacle();
    game.Frames(2);
    std::vector<engine::Transform*> earlier = game.refs().spawnRegion->children();
    // Low enough that every piece is on the screen (above it a knock moves
    // nothing), high enough that no piece has reached the height it drops at.
    mc->SpawnNewObstacle(static_cast<int>(g), {0.0f, 6.6f});
    // The pieces as the template made them, before any step.
    struct Made {
      std::string name;
      bool noGravity;
      bool kinematic;
    };
    std::vector<Made> before;
    std::vector<Obstacle*> pieces;
    std::vector<engine::Transform*> walk;
    for (engine::Transform* t : game.refs().spawnRegion->children()) {
      if (std::find(earlier.begin(), earlier.end(), t) == earlier.end()) walk.push_back(t);
    }
    while (!walk.empty()) {
      engine::Transform* t = walk.back();
      walk.pop_back();
      for (engine::Transform* child : t->children()) walk.push_back(child);
      auto* o = t->gameObject().GetComponent<Obstacle>();
      auto* body = t->gameObject().GetComponent<engine::Rigidbody2D>();
      if (!o || !body) continue;
      pieces.push_back(o);
      before.push_back({t->gameObject().name(), o->noGravity, body->isKinematic()});
    }
    // A producing group has no pieces of its own yet.
    checked += !pieces.empty();
    game.Frames(4);  // contacts found and answered
    for (size_t i = 0; i < pieces.size(); ++i) {
      auto* body = pieces[i]->gameObject().GetComponent<engine::Rigidbody2D>();
      EXPECT_EQ(pieces[i]->noGravity, before[i].noGravity)
          << "group " << g + 1 << ": " << before[i].name << " was knocked loose where placed";
      EXPECT_EQ(body->isKinematic(), before[i].kinematic)
          << "group " << g + 1 << ": " << before[i].name << " was knocked loose where placed";
    }
  }
  EXPECT_GE(checked, groups - 1);
}

}  // namespace
