// A Classic run played through the frame loop: start, scoring by the wall
// clock, the fatal hit without a connection, game over and home.
#include <string>

#include "flow_fixture.h"
#include "game/vantorel_utils.h"

namespace flow_test {
namespace {

using Vantorel::Utils;

// Drives a run from its start to game over, home or a continue by advancing frames, and reads the
// result from the controller, the track tiles and the Classic display. LoadAndStartClassic does
// its work within the call, so the first group can be checked before a frame runs. Each frame
// moves the wall clock by 1/60 s, which makes the score after a given time predictable. Entered
// waits up to 60 seconds for a level boundary, as currentLevel stays 0 until the first one.
class ClassicRun : public FlowTest {
 protected:
  void SetUp() override { LoadMain(); }
  bool Entered(int level) {
    return RunUntil([&] { return mc->currentLevel >= level; }, 60);
  }
};

TEST_F(ClassicRun, StartPlacesTheFirstGroupOnTheFirstLevelTile) {
  mc->LoadAndStartClassic();
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(Utils::GetGameMode(), Utils::CLASSIC_MODE);
  const auto placed = GroupsUnderRegion();
  ASSERT_EQ(placed.size(), 1u);
  engine::Transform* group = mc->spawnRegion->GetChild(0);
  // Tile positions are in pixels and the obstacle region in world units, 100 pixels to a unit: a
  // tile at 1920 puts its group at 19.2.
  EXPECT_FLOAT_EQ(group->localPosition().y, TileY(1) / 100.0f);
  EXPECT_FLOAT_EQ(group->localPosition().x, 0.0f);
  // lastObstacleIndex counts from zero and the group names from one.
  EXPECT_EQ(placed[0], "Group " + std::to_string(mc->lastObstacleIndex + 1));
  EXPECT_EQ(classic->levelText->text, "1");
  EXPECT_TRUE(mc->startFrame->activeSelf() == false);
  EXPECT_TRUE(classic->scoreObj->activeSelf());
}

TEST_F(ClassicRun, ScoresNothingBeforeTheFirstBoundaryThenOnePointPerSecond) {
  mc->LoadAndStartClassic();
  // The first level tile starts 1920 above the bottom and reports below 500:
  // almost six seconds of play that earn nothing.
  Seconds(5.5);
  EXPECT_EQ(mc->currentLevel, 0);
  EXPECT_EQ(classic->Score(), 0);
  ASSERT_TRUE(Entered(1));
  EXPECT_EQ(classic->levelText->text, "1");
  EXPECT_LE(classic->Score(), 1);
  // From the moment a point was given, 10.5 s give exactly ten more.
  const int first = classic->Score();
  // Lines the measurement up with a point just given. The next ones are due 1 to 10 seconds later
  // and the eleventh at 11, so stopping at 10.5 leaves half a second of room on both sides.
  ASSERT_TRUE(RunUntil([&] { return classic->Score() > first; }, 2));
  const int atPoint = classic->Score();
  Seconds(10.5);
  EXPECT_EQ(classic->Score() - atPoint, 10);
  EXPECT_EQ(classic->scoreText->text, std::to_string(classic->Score()));
}

TEST_F(ClassicRun, ALongPauseAddsOnePointThenScoringGoesOnEachSecond) {
  mc->LoadAndStartClassic();
  ASSERT_TRUE(Entered(1));
  Seconds(2.5);
  const int before = classic->Score();
  mc->PauseGame(true);
  Seconds(30);  // no physics steps while the time scale is 0
  EXPECT_EQ(classic->Score(), before);
  const float trackY = TileY(1);
  Seconds(1);
  EXPECT_EQ(TileY(1), trackY) << "the track stands still in a pause";
  mc->PauseGame(false);
  Frames(1);
  // The wall clock ran on for 31 seconds during the pause, yet only one point is given for them.
  // That point restarts the count, so the next 3.5 seconds add three more, four in all.
  EXPECT_EQ(classic->Score(), before + 1);
  Seconds(3.5);
  EXPECT_EQ(classic->Score(), before + 4);
}

TEST_F(ClassicRun, AFatalHitOfflineEndsInGameOverStoresTheBestAndGoesHome) {
  Utils::SetBestScore(3);
  mc->LoadAndStartClassic();
  ASSERT_TRUE(Entered(1));
  Seconds(7.5);
  const int score = classic->Score();
  // The score has to beat the stored 3, or the checks on the best score would pass without
  // anything being stored.
  ASSERT_GT(score, 3);
  MainController::lastState = State::LOADED;  // whatever came before
  mc->CheckAndShowContinue();
  EXPECT_EQ(Utils::GetBestScore(), score) << "stored before any continue";
  // Offline there is no offer: the rocket breaks and the game is over.
  RunUntil([] { return MainController::gameState == State::GAME_OVER; }, 5);
  ASSERT_EQ(MainController::gameState, State::GAME_OVER);
  // The result comes 1.5 s later: the run is cleared and the start frame
  // shows the game-over title with the score.
  Seconds(1.6);
  EXPECT_TRUE(mc->startFrame->activeSelf());
  EXPECT_TRUE(classic->gameOverTitle->activeSelf());
  EXPECT_EQ(classic->gameOverScoreText->text, std::to_string(score));
  EXPECT_EQ(classic->bestScoreText->text, std::to_string(score));
  // Clearing the run also parks the shield at its starting place with its collider off and puts
  // the track back to 0, so the next run begins from the same layout as the first.
  EXPECT_EQ(PlacedCount(), 0u);
  EXPECT_EQ(mc->spawnLevel, 1);
  EXPECT_EQ(mc->protection->transform().localPosition(), (engine::Vec2{0, -4.2f}));
  EXPECT_FALSE(mc->protection->collider->enabled());
  EXPECT_EQ(mc->passedLevel, 0);
  EXPECT_FLOAT_EQ(TileY(0), 0.0f);

  mc->GameOverContinue(false);
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_TRUE(mc->gameTitle->activeSelf());
  EXPECT_FALSE(classic->gameOverTitle->activeSelf());

  // The best score is in the settings file itself.
  store_.reset();
  CPrefs::Bind(nullptr);
  // A second store opened on the same path sees only what reached the disk, not values the first
  // one held in memory.
  auto reopened = platform::SettingsStore::Open(dir_.File("settings.db"));
  CPrefs::Bind(reopened.get());
  EXPECT_EQ(Utils::GetBestScore(), score);
  // The reopened store is a local and dies before the fixture's destructor runs, so the binding is
  // dropped here.
  CPrefs::Bind(nullptr);
}

TEST_F(ClassicRun, AHitWithAConnectionEndsTheRunInASceneWithoutAnOffer) {
  mc->hasVerifiedConnection = [] { return true; };
  mc->LoadAndStartClassic();
  Seconds(1);
  mc->CheckAndShowContinue();
  RunUntil([] { return MainController::gameState == State::GAME_OVER; }, 5);
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
}

TEST_F(ClassicRun, ADeathBeforeTheFirstBoundaryScoresZero) {
  mc->LoadAndStartClassic();
  Seconds(4);
  mc->CheckAndShowContinue();
  // No frame runs between the hit and this check: offline the state is GAME_OVER when the call
  // returns.
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
  EXPECT_EQ(Utils::GetBestScore(), 0);
  EXPECT_EQ(classic->Score(), 0);
}

TEST_F(ClassicRun, TheFirstLevelRemembersItsOwnGroupForARestart) {
  mc->LoadAndStartClassic();
  ASSERT_TRUE(Entered(1));
  ASSERT_EQ(spawnedGroups.size(), 2u) << "level 2's group was placed just before";
  // By now the last placed group belongs to level 2, so a restart needs savedObstacleIndex, which
  // still names the group of the level just entered.
  EXPECT_EQ("Group " + std::to_string(mc->savedObstacleIndex + 1), spawnedGroups[0]);
}

TEST_F(ClassicRun, ContinueAfterARewardResumesTheSameRun) {
  mc->LoadAndStartClassic();
  ASSERT_TRUE(Entered(1));
  mc->protection->StartRocket();
  // Stops the body on purpose, so that finding it dynamic afterwards shows that StartContinueGame
  // set it moving again.
  mc->protection->rb->SetBodyType(engine::RigidbodyType2D::kKinematic);
  mc->IsPauseGame();  // the offer's advert
  const size_t placed = PlacedCount();
  const int level = mc->currentLevel;
  // This setting picks the branch in StartContinueGame: 1 resumes the run with its obstacles and
  // level, 0 starts a new one.
  CPrefs::SetInt("Rewarded", 1);
  mc->StartContinueGame();
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_TRUE(mc->protection->rb->isDynamic());
  Frames(1);
  EXPECT_EQ(PlacedCount(), placed);
  EXPECT_EQ(mc->currentLevel, level);
}

TEST_F(ClassicRun, ContinueWithoutARewardStartsANewRun) {
  mc->LoadAndStartClassic();
  ASSERT_TRUE(Entered(1));
  mc->IsPauseGame();
  CPrefs::SetInt("Rewarded", 0);
  mc->StartContinueGame();
  Frames(1);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(mc->currentLevel, 0);
  EXPECT_EQ(classic->Score(), 0);
  EXPECT_EQ(GroupsUnderRegion().size(), 1u);
}

TEST_F(ClassicRun, StartClassicDoesItsWorkOnALaterFrame) {
  mc->StartClassic(false);
  // Even without a delay the start is put off to the next frame, so a caller can't count on a
  // placed group right after StartClassic.
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_TRUE(GroupsUnderRegion().empty());
  Frames(1);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(GroupsUnderRegion().size(), 1u);
}

TEST_F(ClassicRun, DelayedStartWaitsGameTimeNotPausedTime) {
  mc->StartClassic(true);
  mc->PauseGame(true);
  Seconds(5);
  EXPECT_EQ(MainController::gameState, State::START);
  mc->PauseGame(false);
  // The five paused seconds count for nothing: 1.4 seconds of game time are still too few and 1.6
  // are enough.
  Seconds(1.4);
  EXPECT_EQ(MainController::gameState, State::START);
  Seconds(0.2);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
}

TEST_F(ClassicRun, ContinueLastGameRestartsTheLevelWithItsSavedGroup) {
  mc->LoadAndStartClassic();
  ASSERT_TRUE(Entered(2));
  const int saved = mc->savedObstacleIndex;
  ASSERT_GE(spawnedGroups.size(), 2u);
  EXPECT_EQ("Group " + std::to_string(saved + 1), spawnedGroups[1]) << "level 2's own group";
  const int score = classic->Score();
  mc->CheckAndShowContinue();
  RunUntil([] { return MainController::gameState == State::GAME_OVER; }, 5);
  Seconds(1.6);  // the game-over display, with the run cleared
  mc->ContinueLastGame();
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(mc->spawnLevel, 2);
  // The counters stand as if level 1 had just been passed, so the next boundary crossed enters
  // level 2 again.
  EXPECT_EQ(mc->currentLevel, 1);
  EXPECT_EQ(mc->passedLevel, 1);
  EXPECT_EQ(mc->backs[1]->levelText->text, "2");
  const auto placed = GroupsUnderRegion();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], "Group " + std::to_string(saved + 1));
  EXPECT_EQ(classic->Score(), score);
  EXPECT_TRUE(mc->protection->startRocket);
  ASSERT_TRUE(RunUntil([&] { return mc->currentLevel == 2; }, 10));
  // Entering the level again keeps the same saved group, so a further restart would repeat it too.
  EXPECT_EQ(mc->savedObstacleIndex, saved);
}

}  // namespace
}  // namespace flow_test
