// Runs started from the home frame with the real buttons and the real drag.
#include <cmath>
#include <string>
#include <vector>

#include "engine/background_work.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animator.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "main_scene_fixture.h"
#include "player/my_player.h"
#include "player/protection.h"
#include "player/protection_controller.h"
#include "screens/challenge_controller.h"
#include "screens/classic_controller.h"
#include "track/back_item.h"

namespace scenes_test {
namespace {

/// The group roots in the obstacle region that are not on their way out.
std::vector<engine::GameObject*> Groups(const engine::Transform& region) {
  std::vector<engine::GameObject*> out;
  for (engine::Transform* t : region.children()) {
    engine::GameObject& o = t->gameObject();
    if (!o.destroyPending() && o.name().rfind("Group ", 0) == 0) out.push_back(&o);
  }
  return out;
}

/// Whether `group` sits on a tile that carries a group: its height in the
/// region, times 100, is that tile's anchored height.
bool OnItsTile(const engine::GameObject& group, const MainController& c) {
  const float y = group.transform().localPosition().y * 100.0f;
  for (const BackItem* back : c.backs) {
    if (back->obstacleIndex >= 0 && std::abs(back->anchoredY() - y) < 1.0f) return true;
  }
  return false;
}

TEST_F(MainSceneTest, PlayButtonStartsAClassicRunWithGroupsRidingOnTheirTiles) {
  LoadMain();
  Frames(70);  // the splash has gone
  Tap(refs().playClassicButton);
  ASSERT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_TRUE(Vantorel::Utils::GetGameMode() == Vantorel::Utils::CLASSIC_MODE);
  EXPECT_FALSE(mc().startFrame->activeInHierarchy());
  EXPECT_TRUE(mc().classicController->scoreObj->activeInHierarchy());
  EXPECT_TRUE(refs().protection->startRocket);  // the shield rises

  const engine::Transform& region = *refs().spawnRegion;
  ASSERT_EQ(Groups(region).size(), 1u);
  EXPECT_TRUE(OnItsTile(*Groups(region).front(), mc()));

  // Move the shield aside so the run goes on, then let the track carry the
  // first level past and recycle tiles (the next group is placed on top).
  Frames(150);
  const engine::Vec2 shield =
      refs().protection->transform().position() * engine::kCanvasUnitsPerWorldUnit;
  Drag({0, -200}, {380, -200});
  EXPECT_GT(refs().protection->transform().position().x, shield.x / 100 + 2.0f);
  int checked = 0;
  for (int i = 0; i < 40 && MainController::IsPlaying(); ++i) {
    Frames(5);
    for (engine::GameObject* g : Groups(region)) {
      EXPECT_TRUE(OnItsTile(*g, mc())) << g->name() << " at frame " << i;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_GE(mc().spawnLevel, 2);  // a recycled tile received the next level's group
}

TEST_F(MainSceneTest, ChallengeButtonLoadsALevelAndTheFirstDragStartsIt) {
  LoadMain();
  Frames(70);
  Tap(refs().playChallengeButton);
  ASSERT_EQ(MainController::gameState, State::LOADED);
  ChallengeController& challenge = *mc().challengeController;
  EXPECT_TRUE(challenge.challengeGuide->activeInHierarchy());
  EXPECT_TRUE(challenge.levelProgress->activeInHierarchy());
  EXPECT_EQ(challenge.currLevelChallengeText->text, "1");
  EXPECT_FALSE(challenge.listObstacles.empty());
  EXPECT_EQ(Groups(*refs().spawnRegion).size(), 1u);

  Drag({0, -300}, {0, -200});
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_TRUE(refs().protection->startRocket);
  EXPECT_FALSE(challenge.challengeGuide->activeInHierarchy());
  EXPECT_TRUE(challenge.pause->activeInHierarchy());
}

// Over the result dialog a finger reaches the HUD's home button (shown in
// those states) and the dialog's own shop button.
TEST_F(MainSceneTest, TheChallengeResultLetsTheFingerGoHomeOrToTheShop) {
  LoadMain();
  Frames(70);
  ChallengeController& challenge = *mc().challengeController;
  auto showResult = [&](bool completed) {
    Tap(refs().playChallengeButton);
    ASSERT_EQ(MainController::gameState, State::LOADED);
    Drag({0, -300}, {0, -200});
    MainController::SetState(completed ? State::COMPLETED : State::GAME_OVER);
    challenge.ShowLevelComplete(completed);
    mc().UpdateUI();
    Frames(2);
    ASSERT_TRUE(challenge.levelCompleteFrame->activeInHierarchy());
    ASSERT_TRUE(challenge.homeBtn->activeInHierarchy());
  };

  showResult(false);
  Tap(refs().challengeHomeButton);
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_FALSE(challenge.levelCompleteFrame->activeInHierarchy());

  showResult(true);
  ASSERT_TRUE(refs().challengeShopButton->gameObject().activeInHierarchy());
  Tap(refs().challengeShopButton);
  EXPECT_EQ(MainController::gameState, State::SHOP);
  EXPECT_FALSE(challenge.levelCompleteFrame->activeInHierarchy());
}

TEST_F(MainSceneTest, AFatalHitFlashesBreaksTheRocketAndEndsAtTheGameOverFrame) {
  LoadMain();
  Frames(70);
  Tap(refs().playClassicButton);
  // Nobody moves the shield: the first groups fall onto the rocket.
  ASSERT_TRUE(RunUntil([] { return !MainController::IsPlaying(); }, 60 * 60));
  EXPECT_TRUE(RunUntil([&] { return mc().flash->IsCurrentState("Flash"); }, 30));
  EXPECT_TRUE(RunUntil([&] { return engine_->scenes.activeScene()->Find("PlayerIcon"); }, 60));

  Frames(120);  // the run is reset after 1.5 s
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
  EXPECT_TRUE(mc().startFrame->activeInHierarchy());
  EXPECT_TRUE(mc().classicController->gameOverTitle->activeInHierarchy());
  EXPECT_FALSE(mc().gameTitle->activeInHierarchy());
  // The shield is parked in the rocket again and stays there.
  const engine::Vec2 parked = refs().protection->transform().localPosition();
  EXPECT_NEAR(parked.y, -4.2f, 0.01f);
  Frames(120);
  EXPECT_NEAR(refs().protection->transform().localPosition().y, parked.y, 0.01f);
  EXPECT_NEAR(refs().protection->transform().localPosition().x, parked.x, 0.01f);
  // The rocket stands where it stood, whatever hit it.
  EXPECT_NEAR(refs().player->transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(refs().player->transform().position().y, -4.4f, 0.01f);
}

TEST_F(MainSceneTest, TheHomeScreenAfterALongRunIsMadeAheadWhileTheRunEnds) {
  LoadMain();
  Frames(70);
  Tap(refs().playClassicButton);
  // A long run (its groups taken away as they come): the home screen and the
  // home tiles go undrawn for longer than unused art is kept.
  for (int i = 0; i < 30 && MainController::IsPlaying(); ++i) {
    mc().ClearObstacle();
    Frames(40);
  }
  ASSERT_TRUE(MainController::IsPlaying());

  // The run ends with no continue offer (nothing verified online here): the
  // track is reset and the home screen shown a second and a half later, on
  // one frame that has nothing left to make or upload. Frames come 1/60 s
  // apart in play but back to back here: the workers making pictures ahead
  // get the time a frame would give them.
  mc().CheckAndShowContinue();
  const engine::RenderStats& stats = services_->renderer().stats();
  int64_t uploadsBefore = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        services_->backgroundWork().WaitIdle();
        if (mc().startFrame->activeInHierarchy()) return true;
        uploadsBefore = stats.textureUploads;
        return false;
      },
      200));
  EXPECT_EQ(stats.textureUploads - uploadsBefore, 0);
  EXPECT_EQ(mc().backs[0]->image->sprite, services_->renderer().sprites().Get("tile/0"));
}

}  // namespace
}  // namespace scenes_test
