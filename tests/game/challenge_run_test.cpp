// Challenge levels played through the frame loop: loading, waiting for the
// first drag, the groups of the level's list, completion at the last pass,
// the stored level, the result dialog and the end of the table.
#include <limits>
#include <string>

#include "flow_fixture.h"
#include "game/vantorel_utils.h"
#include "track/const.h"

namespace flow_test {
namespace {

using Vantorel::Utils;

// Loads the main scene before each test. The stored level is reached through statics, so every
// test sets the level it needs before loading or completing one.
class ChallengeRun : public FlowTest {
 protected:
  void SetUp() override { LoadMain(); }
};

TEST_F(ChallengeRun, LoadedLevelWaitsForTheFirstDragWithTheTrackStill) {
  Utils::SetChallengeLevel(3);
  mc->LoadChallenge();
  EXPECT_EQ(MainController::gameState, State::LOADED);
  EXPECT_EQ(Utils::GetGameMode(), Utils::CHALLENGE_MODE);
  EXPECT_EQ(challenge->listObstacles, (std::vector<int>{5, 6}));
  // The load itself parses the level's list, but the first group is spawned only by the following
  // frame.
  EXPECT_EQ(spawnedGroups, (std::vector<std::string>{}));
  Frames(1);
  EXPECT_EQ(spawnedGroups, (std::vector<std::string>{"Group 5"}));
  // Twenty seconds without a drag must leave the tile where it was and both level counters at
  // zero.
  const float y = TileY(1);
  Seconds(20);
  EXPECT_EQ(TileY(1), y);
  EXPECT_EQ(mc->currentLevel, 0);
  EXPECT_EQ(mc->passedLevel, 0);
  // Home button and guide up; the pause button stays hidden under the home button.
  EXPECT_TRUE(challenge->homeBtn->activeSelf());
  EXPECT_TRUE(challenge->challengeGuide->activeSelf());
  EXPECT_TRUE(challenge->levelProgress->activeSelf());
  EXPECT_FALSE(challenge->pause->activeSelf());
  EXPECT_FALSE(mc->backs[1]->levelText->gameObject().activeSelf())
      << "no level number in Challenge";
}

TEST_F(ChallengeRun, ALevelOfNGroupsCompletesAtTheNthPassAndStoresTheNext) {
  Utils::SetChallengeLevel(12);  // "1 8 9"
  mc->LoadChallenge();
  mc->StartGame();
  EXPECT_TRUE(challenge->pause->activeSelf());
  // Minus one means completion has not been seen. The predicate keeps the pass count from the
  // first check that finds COMPLETED, so later changes cannot alter the number compared.
  int passesAtCompletion = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (MainController::gameState == State::COMPLETED && passesAtCompletion < 0) {
          passesAtCompletion = mc->passedLevel;
        }
        return passesAtCompletion >= 0;
      },
      60));
  EXPECT_EQ(passesAtCompletion, 3);
  // The next level's first tile was entered just before the last pass; it
  // carries no group.
  EXPECT_EQ(mc->currentLevel, 4);
  // Four levels were entered but only three groups spawned, one for each number in "1 8 9".
  EXPECT_EQ(spawnedGroups, (std::vector<std::string>{"Group 1", "Group 8", "Group 9"}));
  EXPECT_EQ(Utils::GetChallengeLevel(), 13);
  EXPECT_TRUE(challenge->levelCompleteFrame->activeSelf());
  EXPECT_TRUE(challenge->nextBtn->gameObject().activeSelf());
  EXPECT_FALSE(challenge->replayBtn->gameObject().activeSelf());
  EXPECT_EQ(challenge->status->sprite, challenge->completedSprite);
  EXPECT_FLOAT_EQ(FillWidth(), ChallengeController::kProgressWidth);
  // The track stops with the state.
  const float y = TileY(0);
  Seconds(2);
  EXPECT_EQ(TileY(0), y);

  challenge->NextClick();
  EXPECT_EQ(MainController::gameState, State::LOADED);
  EXPECT_EQ(challenge->currLevelChallengeText->text, "13");
  EXPECT_EQ(challenge->nextLevelChallengeText->text, "14");
  EXPECT_FLOAT_EQ(FillWidth(), 0.0f);
}

TEST_F(ChallengeRun, AFailedLevelOffersReplayAndStoresNothing) {
  Utils::SetChallengeLevel(12);
  mc->LoadChallenge();
  mc->StartGame();
  Seconds(8);
  mc->CheckAndShowContinue();
  RunUntil([] { return MainController::gameState == State::GAME_OVER; }, 5);
  // The result dialog comes up some time after GAME_OVER, so its widgets are checked only after
  // this wait.
  Seconds(1.6);
  EXPECT_EQ(Utils::GetChallengeLevel(), 12);
  EXPECT_TRUE(challenge->levelCompleteFrame->activeSelf());
  EXPECT_TRUE(challenge->replayBtn->gameObject().activeSelf());
  EXPECT_FALSE(challenge->nextBtn->gameObject().activeSelf());
  EXPECT_EQ(challenge->background->sprite, challenge->failedSpriteBG);
  EXPECT_FALSE(mc->startFrame->activeSelf());

  challenge->ReplayClick();
  Frames(1);
  EXPECT_EQ(MainController::gameState, State::LOADED);
  // Group 1 is the first entry of level 12's list, so the replay starts from the beginning and
  // nothing of the failed run remains under the region.
  EXPECT_EQ(GroupsUnderRegion(), (std::vector<std::string>{"Group 1"}));
}

TEST_F(ChallengeRun, CompletingLevel50Stores51AndShowsTheAllCompletedContent) {
  Utils::SetChallengeLevel(50);
  mc->LoadChallenge();
  EXPECT_EQ(challenge->currLevelChallengeText->text, "50");
  EXPECT_EQ(challenge->nextLevelChallengeText->text, "51");
  mc->StartGame();
  Seconds(3);
  // Completion is forced here instead of played out; ShowLevelComplete(true) then stores 51 and
  // opens the all-completed content in place of the ordinary dialog.
  mc->SetState(State::COMPLETED);
  challenge->ShowLevelComplete(true);
  EXPECT_EQ(Utils::GetChallengeLevel(), 51);
  EXPECT_TRUE(mc->_challengeComplited->activeSelf());
  EXPECT_TRUE(allCompleted->_complited->activeSelf());
  EXPECT_FALSE(allCompleted->_newChallenge->activeSelf());
  EXPECT_FALSE(mc->startFrame->activeSelf());
  EXPECT_EQ(MainController::gameState, State::PAUSED);
  // Pausing keeps the state it interrupted in lastState, so both values are checked.
  EXPECT_EQ(MainController::lastState, State::COMPLETED);
  Frames(1);
  EXPECT_TRUE(GroupsUnderRegion().empty()) << "the game was reset";
  // The fireworks flip through their pictures in order and loop, about
  // 0.05 s each.
  std::vector<std::string> shown{allCompleted->_wireworksImage->sprite->name()};
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const std::string now = allCompleted->_wireworksImage->sprite->name();
    // Only changes are recorded, so the list holds one entry per flip however many frames a
    // picture stays up.
    if (now != shown.back()) shown.push_back(now);
  }
  // Seven entries cover two full loops of three pictures and the start of a third: 0, 1, 2, 0, 1,
  // 2, 0.
  ASSERT_GE(shown.size(), 7u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], "firework " + std::to_string(i % 3)) << i;
  }

  allCompleted->_home->Press();
  EXPECT_FALSE(mc->_challengeComplited->activeSelf());
  // Leaving through Home rewinds the animation, which gives the later check a known first picture.
  EXPECT_EQ(allCompleted->_wireworksImage->sprite->name(), "firework 0");

  // Next with 51 stored opens the "no further levels" content, no fireworks.
  challenge->NextClick();
  EXPECT_TRUE(mc->_challengeComplited->activeSelf());
  EXPECT_TRUE(allCompleted->_newChallenge->activeSelf());
  EXPECT_FALSE(allCompleted->_complited->activeSelf());
  // The run above made at least six flips in 30 frames, five frames or fewer for each on average,
  // so ten frames would show a flip if the fireworks were playing.
  Frames(10);
  EXPECT_EQ(allCompleted->_wireworksImage->sprite->name(), "firework 0");
  EXPECT_EQ(Utils::GetChallengeLevel(), 51);
}

// Level 50 is special only when it is completed: a failure must keep 50 stored and offer a replay.
TEST_F(ChallengeRun, FailingLevel50ShowsTheOrdinaryFailedDialog) {
  Utils::SetChallengeLevel(50);
  challenge->ShowLevelComplete(false);
  EXPECT_EQ(Utils::GetChallengeLevel(), 50);
  EXPECT_FALSE(mc->_challengeComplited->activeSelf());
  EXPECT_TRUE(challenge->replayBtn->gameObject().activeSelf());
}

// Level 51 is what completing level 50 stores, yet a restart must load it as a playable level and
// leave the all-completed content closed.
TEST_F(ChallengeRun, RestartWithLevel51LoadsItsOneGroupEntry) {
  Utils::SetChallengeLevel(51);
  mc->LoadRestartChallenge();
  EXPECT_EQ(MainController::gameState, State::LOADED);
  EXPECT_EQ(challenge->listObstacles, (std::vector<int>{1}));
  EXPECT_FALSE(mc->_challengeComplited->activeSelf());
}

// A stored level outside the table (damaged, or edited by hand) is read as the
// nearest one: the run has its groups and ends, and the log says so.
TEST_F(ChallengeRun, AStoredLevelOutsideTheTableIsReadAsTheNearestAndLogged) {
  struct Case {
    int stored;
    int played;
  };
  // Values below the table become level 1 and values above it level 51. The table index is the
  // level minus one, which would overflow for the smallest int if it were taken before the level
  // is limited.
  for (const Case c : {Case{0, 1}, Case{-7, 1}, Case{std::numeric_limits<int>::min(), 1},
                       Case{52, 51}, Case{std::numeric_limits<int>::max(), 51}}) {
    SCOPED_TRACE(c.stored);
    // A new capture for each case keeps an earlier case's message from satisfying the check.
    testing_support::LogCapture log;
    Utils::SetChallengeLevel(c.stored);
    mc->LoadRestartChallenge();
    EXPECT_EQ(challenge->listObstacles, ChallengeController::ParseListObstacles(
                                            Const::Levels[static_cast<size_t>(c.played - 1)]));
    EXPECT_EQ(challenge->currLevelChallengeText->text, std::to_string(c.played));
    EXPECT_TRUE(log.HasError("Stored challenge level " + std::to_string(c.stored)));
  }

  // Level 0 plays level 1 to its end.
  Utils::SetChallengeLevel(0);
  mc->LoadChallenge();
  mc->StartGame();
  ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::COMPLETED; }, 60));
  EXPECT_FALSE(spawnedGroups.empty());
  // Completion counts on from the level played, not the one stored: 0 is played as 1, so 2 is
  // stored.
  EXPECT_EQ(Utils::GetChallengeLevel(), 2);
}

TEST_F(ChallengeRun, ProgressBarFollowsTheTrackedTileAndFreezesOnAContinue) {
  Utils::SetChallengeLevel(18);  // four groups
  mc->LoadChallenge();
  mc->StartGame();
  ASSERT_TRUE(RunUntil([&] { return mc->currentLevel == 3; }, 60));
  // Right after the third level's report the bar holds two levels of four.
  EXPECT_FLOAT_EQ(challenge->passedDelta, 5000.0f);
  // Two levels of four fill half of the 392 width, which is 196. The tolerance leaves room for
  // movement within the frame that reported the third level.
  EXPECT_NEAR(FillWidth(), 196.0f, 2.0f);
  // Setting the delta puts the bar at exactly 196 and holds it there, so the two seconds of play
  // that follow must not move it.
  challenge->SetPassDelta(5000.0f);
  EXPECT_FLOAT_EQ(FillWidth(), 196.0f);
  Seconds(2);
  EXPECT_FLOAT_EQ(FillWidth(), 196.0f) << "frozen until the next level";
  // With 5000 filling half the bar, 10000 fills all of it; 12000 is beyond that and must stop at
  // 392.
  challenge->SetPassDelta(12000.0f);
  EXPECT_FLOAT_EQ(FillWidth(), 392.0f);
}

TEST_F(ChallengeRun, StartChallengesClosesTheFailedRunAndLoadsOnALaterFrame) {
  Utils::SetChallengeLevel(2);
  // The mode is set by hand because this test does not go through LoadChallenge first.
  Utils::SetGameMode(Utils::CHALLENGE_MODE);
  mc->StartChallenges(false);
  // The call returns in START with the level not yet loaded; code that needs LOADED or the new
  // list must let a frame pass.
  EXPECT_EQ(MainController::gameState, State::START);
  Frames(1);
  EXPECT_EQ(MainController::gameState, State::LOADED);
  EXPECT_EQ(challenge->listObstacles, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace flow_test
