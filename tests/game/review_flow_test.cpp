// Roads through a run that the other flow tests do not walk: the restart
// after a game over in each mode, the level restart in Challenge, the shop
// reached from the result dialog, the key that opens the completed view,
// and Classic's level number after a reset made in Challenge.
#include <memory>
#include <set>
#include <string>

#include "engine/input/input_system.h"
#include "flow_fixture.h"
#include "game/vantorel_utils.h"

namespace flow_test {
namespace {

using Vantorel::Utils;

class ReviewFlow : public FlowTest {
 protected:
  void SetUp() override { LoadMain(); }

  /// A fatal hit offline: the rocket breaks, the game is over, and 1.5 s
  /// later the result is shown.
  void DieAndShowTheResult() {
    mc->CheckAndShowContinue();
    ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::GAME_OVER; }, 5));
    Seconds(1.6);
  }
};

TEST_F(ReviewFlow, ClassicAfterAResetMadeInChallengeShowsTheLevelNumber) {
  Utils::SetChallengeLevel(3);
  mc->LoadChallenge();
  ASSERT_FALSE(mc->backs[1]->levelText->gameObject().activeSelf());
  // Home from the challenge: the reset dresses the tiles while Challenge is
  // still stored.
  mc->GameOverContinue(false);
  ASSERT_EQ(Utils::GetGameMode(), Utils::CLASSIC_MODE);
  mc->LoadAndStartClassic();
  EXPECT_TRUE(mc->backs[1]->levelText->gameObject().activeSelf());
  EXPECT_EQ(mc->backs[1]->levelText->text, "1");
  EXPECT_FALSE(mc->backs[0]->levelText->gameObject().activeSelf()) << "home tile";
  EXPECT_FALSE(mc->backs[2]->levelText->gameObject().activeSelf()) << "second tile";
  // And back to Challenge: no numbers again.
  mc->ResetGame();
  mc->LoadChallenge();
  EXPECT_FALSE(mc->backs[1]->levelText->gameObject().activeSelf());
}

TEST_F(ReviewFlow, ContinueAfterGameOverStartsAFreshRunOneAndAHalfSecondsLater) {
  // Classic: a new run, straight to PLAYING with the rocket started.
  mc->LoadAndStartClassic();
  ASSERT_TRUE(RunUntil([&] { return mc->currentLevel >= 2; }, 30));
  DieAndShowTheResult();
  mc->protection->startRocket = false;
  mc->GameOverContinue(true);
  Seconds(1.4);
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
  Seconds(0.2);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(mc->currentLevel, 0);
  EXPECT_EQ(mc->spawnLevel, 1);
  EXPECT_EQ(classic->Score(), 0);
  EXPECT_EQ(GroupsUnderRegion().size(), 1u);
  EXPECT_TRUE(mc->protection->startRocket);

  // Challenge: the same level again, waiting for the first drag.
  mc->ResetGame();
  Utils::SetChallengeLevel(12);  // "1 8 9"
  mc->LoadChallenge();
  mc->StartGame();
  ASSERT_TRUE(RunUntil([&] { return mc->currentLevel >= 2; }, 30));
  DieAndShowTheResult();
  ASSERT_TRUE(challenge->replayBtn->gameObject().activeSelf());
  mc->GameOverContinue(true);
  Seconds(1.4);
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
  Seconds(0.2);
  EXPECT_EQ(MainController::gameState, State::LOADED);
  EXPECT_EQ(GroupsUnderRegion(), (std::vector<std::string>{"Group 1"}));
  EXPECT_FLOAT_EQ(TileY(0), 0.0f);
  EXPECT_EQ(mc->passedLevel, 0);
  EXPECT_EQ(Utils::GetChallengeLevel(), 12);
  EXPECT_FALSE(challenge->levelCompleteFrame->activeSelf());
}

TEST_F(ReviewFlow, ChallengeLevelRestartFreezesTheBarAndStillEndsAtTheLastGroup) {
  Utils::SetChallengeLevel(12);  // "1 8 9"
  mc->LoadChallenge();
  mc->StartGame();
  ASSERT_TRUE(RunUntil([&] { return mc->currentLevel == 2; }, 30));
  ASSERT_EQ(mc->savedObstacleIndex, 7) << "level 2 carries group 8";
  DieAndShowTheResult();

  const size_t before = spawnedGroups.size();
  mc->ContinueLastGame();
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(mc->currentLevel, 1);
  EXPECT_EQ(mc->passedLevel, 1);
  EXPECT_EQ(mc->spawnLevel, 2);
  EXPECT_EQ(challenge->curLastBack, nullptr);
  // One level of three already behind: the bar stands at a third.
  EXPECT_FLOAT_EQ(FillWidth(), 392.0f / 3.0f);
  Frames(1);
  EXPECT_EQ(GroupsUnderRegion(), (std::vector<std::string>{"Group 8"}));
  EXPECT_FALSE(challenge->levelCompleteFrame->activeSelf());

  ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::COMPLETED; }, 40));
  EXPECT_EQ(mc->passedLevel, 3);
  EXPECT_EQ(std::vector<std::string>(spawnedGroups.begin() + static_cast<long>(before),
                                     spawnedGroups.end()),
            (std::vector<std::string>{"Group 8", "Group 9"}));
  EXPECT_EQ(Utils::GetChallengeLevel(), 13);
  EXPECT_FLOAT_EQ(FillWidth(), 392.0f);
}

TEST_F(ReviewFlow, ShopFromTheResultDialogClearsTheRunFirst) {
  Utils::SetChallengeLevel(12);
  mc->LoadChallenge();
  mc->StartGame();
  Seconds(8);
  DieAndShowTheResult();
  challenge->ShowShopClick();
  EXPECT_EQ(MainController::gameState, State::SHOP);
  EXPECT_EQ(MainController::lastState, State::GAME_OVER);
  EXPECT_TRUE(mc->shopFrame->activeSelf());
  EXPECT_FALSE(challenge->levelCompleteFrame->activeSelf());
  Frames(1);
  EXPECT_EQ(PlacedCount(), 0u);
  EXPECT_EQ(mc->spawnLevel, 1);
  EXPECT_FLOAT_EQ(TileY(0), 0.0f);
}

class ReviewKeys : public FlowTest {
 protected:
  void SetUp() override {
    input = std::make_unique<engine::InputSystem>(*engine_);
    engine_->AddSystem(input.get());
    LoadMain();
  }
  void TearDown() override { engine_->RemoveSystem(input.get()); }
  std::unique_ptr<engine::InputSystem> input;
};

TEST_F(ReviewKeys, KeyAOnTheNoMoreLevelsViewSwitchesToTheCompletedFireworks) {
  Utils::SetChallengeLevel(51);
  mc->LoadChallenge();
  ASSERT_TRUE(allCompleted->_newChallenge->activeSelf());
  std::set<std::string> shown;
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (auto& picture = allCompleted->_wireworksImage->sprite) shown.insert(picture->name());
    }
  };
  watch(10);
  EXPECT_FALSE(shown.contains("firework 1")) << "no fireworks yet";
  input->InjectKey('a');
  engine_->RunFrame(engine::kHeadlessFrameSeconds);
  EXPECT_TRUE(allCompleted->_complited->activeSelf());
  EXPECT_FALSE(allCompleted->_newChallenge->activeSelf());
  EXPECT_EQ(MainController::gameState, State::PAUSED);
  watch(12);
  EXPECT_EQ(shown, (std::set<std::string>{"firework 0", "firework 1", "firework 2"}));
}

}  // namespace
}  // namespace flow_test
