// The three recycled tiles: their places, the level and pass reports, the
// level numbers, the reset and the groups placed on recycled tiles.
#include <string>

#include "flow_fixture.h"
#include "game/vantorel_utils.h"

namespace flow_test {
namespace {

using Vantorel::Utils;

class Track : public FlowTest {
 protected:
  void SetUp() override { LoadMain(); }
};

TEST_F(Track, SetupPlacesHomeTileThenTheTwoTilesOfLevelOne) {
  ASSERT_EQ(mc->backs.size(), 3u);
  EXPECT_FLOAT_EQ(TileY(0), 0.0f);
  EXPECT_FLOAT_EQ(TileY(1), 1920.0f);
  EXPECT_FLOAT_EQ(TileY(2), 1920.0f + 1250.0f);
  EXPECT_EQ(mc->lastBack, mc->backs[2]);
  const BackItem& home = *mc->backs[0];
  EXPECT_TRUE(home.isHomeBack);
  EXPECT_FALSE(home.isFirstBack);
  EXPECT_EQ(home.rect->sizeDelta, (engine::Vec2{1080, 1920}));
  EXPECT_EQ(mc->backs[1]->rect->sizeDelta, (engine::Vec2{1080, 1250}));
  EXPECT_TRUE(mc->backs[1]->isFirstBack);
  EXPECT_TRUE(mc->backs[1]->bottomImage->gameObject().activeSelf());
  EXPECT_FALSE(mc->backs[2]->bottomImage->gameObject().activeSelf());
  // Level number only on the level's first tile, in Classic.
  EXPECT_TRUE(mc->backs[1]->levelText->gameObject().activeSelf());
  EXPECT_FALSE(mc->backs[2]->levelText->gameObject().activeSelf());
  EXPECT_FALSE(home.levelText->gameObject().activeSelf());
  // The strip is as high as its picture's world height times 50.
  auto* strip = mc->backs[1]->bottomImage->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(strip->sizeDelta.y, 0.04f * 50.0f);
}

TEST_F(Track, ReportsLevelsAndRecyclesTilesOneLevelApart) {
  mc->LoadAndStartClassic();
  // Home tile recycled first: it becomes level 2's first tile, 1240 above
  // the top tile, with colour 2, a strip and level 2's group on it.
  ASSERT_TRUE(RunUntil([&] { return mc->lastBack == mc->backs[0]; }, 10));
  EXPECT_FALSE(mc->backs[0]->isHomeBack);
  EXPECT_TRUE(mc->backs[0]->isFirstBack);
  EXPECT_NEAR(TileY(0) - TileY(2), 1240.0f, 0.01f);
  EXPECT_EQ(mc->spawnLevel, 2);
  EXPECT_EQ(mc->colorIndex, 2);
  EXPECT_EQ(mc->backs[0]->levelText->text, "2");
  EXPECT_EQ(spawnedGroups.size(), 2u);
  engine::Transform* second = nullptr;
  for (engine::Transform* t : mc->spawnRegion->children()) {
    if (t->gameObject().name().rfind("Group ", 0) == 0) second = t;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->localPosition().y, TileY(0) / 100.0f, 0.05f);
  // The home tile never reported anything.
  EXPECT_EQ(mc->backs[0]->count, 0);
  EXPECT_EQ(mc->passedLevel, 0);
  EXPECT_EQ(mc->currentLevel, 0) << "recycled just before level 1 reports";

  // Level 1 ends when its second tile passes below -1000.
  ASSERT_TRUE(RunUntil([&] { return mc->passedLevel == 1; }, 20));
  EXPECT_LT(TileY(2), -1000.0f);
  ASSERT_TRUE(RunUntil([&] { return mc->currentLevel == 3; }, 30));
  EXPECT_EQ(classic->levelText->text, "3");
  EXPECT_EQ(mc->passedLevel, 1);
  EXPECT_GE(mc->colorIndex, 3);
  EXPECT_LE(mc->colorIndex, 10);
}

// However long a frame (a stall of 0.2 s, a steady 60 fps), a recycled tile
// ends the frame exactly 1240 above the tile below it: no seam opens.
TEST_F(Track, RecycledTilesStayExactly1240ApartWhateverTheFrameTime) {
  for (double frameSeconds : {1.0 / 60.0, 0.05, 0.2}) {
    SCOPED_TRACE(frameSeconds);
    mc->LoadAndStartClassic();
    int recycles = 0;
    BackItem* top = mc->lastBack;
    for (int frame = 0; frame < static_cast<int>(40.0 / frameSeconds) && recycles < 4; ++frame) {
      BackItem* below = top;
      engine_->RunFrame(frameSeconds);
      wall.Advance(frameSeconds);
      if (mc->lastBack == top) continue;
      top = mc->lastBack;
      ++recycles;
      EXPECT_NEAR(top->anchoredY() - below->anchoredY(), 1240.0f, 0.01f) << "recycle " << recycles;
    }
    EXPECT_EQ(recycles, 4);
    mc->ResetGame();
  }
}

TEST_F(Track, EveryLevelCountsOnePassEvenWhenItsColourRepeats) {
  mc->LoadAndStartClassic();
  // Sixty seconds is about six levels; colours 3..10 repeat often enough,
  // and whatever the draw, passes trail entered levels by exactly one.
  for (int level = 2; level <= 6; ++level) {
    ASSERT_TRUE(RunUntil([&] { return mc->currentLevel == level; }, 25));
    EXPECT_EQ(mc->passedLevel, level - 2) << "entering level " << level;
  }
}

TEST_F(Track, ResetBackgroundWithFiveShowsFiveAndTheNextReportRaisesTheLevel) {
  mc->currentLevel = 4;
  mc->ResetBackground(5);
  EXPECT_EQ(mc->backs[1]->levelText->text, "5");
  EXPECT_EQ(mc->backs[2]->levelText->text, "5");
  EXPECT_FLOAT_EQ(TileY(0), 0.0f);
  EXPECT_FLOAT_EQ(TileY(1), 1920.0f);
  EXPECT_EQ(mc->backCount, 0);
  EXPECT_EQ(mc->colorIndex, 1);
  Utils::SetGameMode(Utils::CLASSIC_MODE);
  mc->SetState(MainController::GameState::PLAYING);
  ASSERT_TRUE(RunUntil([&] { return mc->currentLevel == 5; }, 10));
  EXPECT_EQ(classic->levelText->text, "5");
}

TEST_F(Track, ResetGameClearsTheRunButKeepsTheCurrentLevel) {
  mc->LoadAndStartClassic();
  ASSERT_TRUE(RunUntil([&] { return mc->currentLevel == 2; }, 30));
  mc->ResetGame();
  Frames(1);
  EXPECT_EQ(PlacedCount(), 0u);
  EXPECT_EQ(mc->currentLevel, 2);
  EXPECT_EQ(mc->spawnLevel, 1);
  EXPECT_EQ(mc->passedLevel, 0);
  EXPECT_FALSE(mc->_fireRocket->activeSelf());
  EXPECT_TRUE(mc->backs[0]->isHomeBack);
  // ClearObstacle with nothing placed does nothing.
  mc->ClearObstacle();
  Frames(1);
  EXPECT_TRUE(GroupsUnderRegion().empty());
}

TEST_F(Track, EachHitOnTheShieldBrakesTheFreeObstaclesTenfold) {
  mc->SpawnNewObstacle(0, {0, 19.2f});
  Frames(1);  // the obstacles leave their group for the region
  std::vector<engine::Rigidbody2D*> free;
  std::vector<std::pair<float, float>> drags;
  for (engine::Transform* t : mc->spawnRegion->children()) {
    if (!t->gameObject().CompareTag("Obstacle")) continue;
    auto* rb = t->gameObject().GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    free.push_back(rb);
    drags.emplace_back(rb->linearDrag(), rb->angularDrag());
  }
  ASSERT_FALSE(free.empty());
  mc->CollideWithObstacle();
  mc->CollideWithObstacle();
  for (size_t i = 0; i < free.size(); ++i) {
    EXPECT_FLOAT_EQ(free[i]->linearDrag(), drags[i].first * 100.0f);
    EXPECT_FLOAT_EQ(free[i]->angularDrag(), drags[i].second * 100.0f);
  }
}

TEST_F(Track, ABadGroupIndexIsRefusedWithoutPlacingAnything) {
  const int last = mc->lastObstacleIndex;
  mc->SpawnNewObstacle(static_cast<int>(mc->obstaclePrefabs.size()), {0, 0});
  mc->SpawnNewObstacle(-1, {0, 0});
  EXPECT_EQ(PlacedCount(), 0u);
  EXPECT_EQ(mc->lastObstacleIndex, last);
}

}  // namespace
}  // namespace flow_test
