// The controller's state operations, the frames each state shows, and the
// back key's quit window.
#include <memory>
#include <string>

#include "engine/input/input_system.h"
#include "engine/key_codes.h"
#include "flow_fixture.h"
#include "game/vantorel_utils.h"

namespace flow_test {
namespace {

using Vantorel::Utils;

class FlowState : public FlowTest {
 protected:
  void SetUp() override { LoadMain(); }
};

TEST_F(FlowState, HomeWithoutResetFromAShopEnteredFromStartGoesBackToStart) {
  ASSERT_EQ(MainController::gameState, State::START);
  mc->ShowShop();
  EXPECT_EQ(MainController::gameState, State::SHOP);
  EXPECT_TRUE(mc->shopFrame->activeSelf());
  EXPECT_FALSE(mc->startFrame->activeSelf());
  // Challenge is stored before the click so that reading Classic back afterwards proves
  // HomeBtnClick(false) changed the mode itself.
  Utils::SetGameMode(Utils::CHALLENGE_MODE);
  mc->HomeBtnClick(false);
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_EQ(MainController::lastState, State::SHOP);
  EXPECT_EQ(Utils::GetGameMode(), Utils::CLASSIC_MODE);
  EXPECT_TRUE(mc->startFrame->activeSelf());
  EXPECT_FALSE(mc->shopFrame->activeSelf());
}

TEST_F(FlowState, HomeWithResetClearsTheRunAndStarts) {
  mc->LoadAndStartClassic();
  // The second of play lets the run reach PLAYING, which is the value lastState must hold after
  // the click.
  Seconds(1);
  mc->HomeBtnClick(true);
  Frames(1);
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_EQ(MainController::lastState, State::PLAYING);
  EXPECT_TRUE(GroupsUnderRegion().empty());
}

// One row of the table: a state and a mode, then the active flag expected of each frame, in the
// column order of the table's header. The player and the challenge pause button have no column,
// because their expected values are worked out from the row itself.
struct FramesCase {
  MainController::GameState state;
  int mode;
  bool start, guide, shop, title, hud, gameOver, home, progress, challengeGuide, dialog;
};

TEST_F(FlowState, UpdateUIShowsExactlyTheFramesOfEachState) {
  const int C = Utils::CLASSIC_MODE, H = Utils::CHALLENGE_MODE;
  const FramesCase cases[] = {
      // state            mode st gd sh ti hud go hm pr cg dl
      {State::START, C, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {State::PLAYING, C, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
      {State::GAME_OVER, C, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0},
      {State::GUIDE, C, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {State::SHOP, C, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
      {State::LOADED, H, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0},
      {State::PLAYING, H, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
      {State::GAME_OVER, H, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1},
      {State::COMPLETED, H, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1},
      {State::PAUSED, H, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
      {State::SHOP, H, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
  };
  // All rows run on the same scene, so a row also proves that frames left on by the row before it
  // are hidden. For example, Classic GAME_OVER turns on the start frame, the score and the game
  // over title, and the GUIDE row after it needs all three off. Reordering rows changes which
  // transitions are covered.
  for (const FramesCase& c : cases) {
    Utils::SetGameMode(c.mode);
    // The state is written directly, so the frames depend on UpdateUI alone and not on any work a
    // state setter does.
    MainController::gameState = c.state;
    mc->UpdateUI();
    const std::string at =
        std::string(MainController::StateName(c.state)) + " mode " + std::to_string(c.mode);
    EXPECT_EQ(mc->startFrame->activeSelf(), c.start) << at;
    EXPECT_EQ(mc->guideFrame->activeSelf(), c.guide) << at;
    EXPECT_EQ(mc->shopFrame->activeSelf(), c.shop) << at;
    EXPECT_EQ(mc->gameTitle->activeSelf(), c.title) << at;
    // The player is hidden only behind the guide and the shop; the other rows expect it active.
    EXPECT_EQ(mc->player->gameObject().activeSelf(), !c.guide && !c.shop) << at;
    EXPECT_EQ(classic->scoreObj->activeSelf(), c.hud) << at;
    EXPECT_EQ(classic->gameOverTitle->activeSelf(), c.gameOver) << at;
    EXPECT_EQ(challenge->homeBtn->activeSelf(), c.home) << at;
    EXPECT_EQ(challenge->levelProgress->activeSelf(), c.progress) << at;
    EXPECT_EQ(challenge->challengeGuide->activeSelf(), c.challengeGuide) << at;
    EXPECT_EQ(challenge->levelCompleteFrame->activeSelf(), c.dialog) << at;
    if (c.mode == H) {
      // The challenge pause button only while playing: the home button hides it.
      EXPECT_EQ(challenge->pause->activeSelf(), c.state == State::PLAYING) << at;
    }
  }
}

TEST_F(FlowState, StateSettersRecordThePreviousStateOnlyWhereTheyShould) {
  MainController::SetState(State::PLAYING);
  mc->IsPauseGame();
  EXPECT_EQ(MainController::gameState, State::PAUSED);
  // Had IsPauseGame recorded the state it left, this would be PLAYING.
  EXPECT_EQ(MainController::lastState, State::START);
  mc->Pause(false);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(MainController::lastState, State::START);
  // Unlike the two calls before it, SetNewState records: it pauses from PLAYING and leaves PLAYING
  // in lastState.
  mc->SetNewState();
  EXPECT_EQ(MainController::gameState, State::PAUSED);
  EXPECT_EQ(MainController::lastState, State::PLAYING);
  // A fatal hit pauses without recording; offline the break then records
  // PAUSED as it enters GAME_OVER.
  MainController::SetState(State::PLAYING);
  mc->CheckAndShowContinue();
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
  EXPECT_EQ(MainController::lastState, State::PAUSED);
}

TEST_F(FlowState, GameOverNowSetsTheStateAtOnceAndTheResultOnALaterFrame) {
  mc->LoadAndStartClassic();
  mc->GameOver(false);
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
  // The title is still hidden straight after the call although the state has changed; it needs one
  // more frame.
  EXPECT_FALSE(classic->gameOverTitle->activeSelf());
  Frames(1);
  EXPECT_TRUE(classic->gameOverTitle->activeSelf());
}

TEST_F(FlowState, SplashHidesAfterOneSecondOfGameTime) {
  EXPECT_TRUE(mc->splash->activeSelf());
  // The two waits add up to 0.9 s and 1.1 s, one on each side of the one-second limit.
  Seconds(0.9);
  EXPECT_TRUE(mc->splash->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(mc->splash->activeSelf());
}

class BackKey : public FlowTest {
 protected:
  void SetUp() override {
    input = std::make_unique<engine::InputSystem>(*engine_);
    engine_->AddSystem(input.get());
    LoadMain();
  }
  // The engine is given a raw pointer while this class owns the input system. Members of a derived
  // class are destroyed before those of its base, so the system has to be removed here, before it
  // goes and while the engine still exists.
  void TearDown() override { engine_->RemoveSystem(input.get()); }
  // The key is queued first and then handled by a single frame. The wall clock is not advanced
  // here, so the test alone sets the gap between two presses.
  void Press() {
    input->InjectKey(engine::Key::kEscape);
    engine_->RunFrame(engine::kHeadlessFrameSeconds);
  }
  std::unique_ptr<engine::InputSystem> input;
};

TEST_F(BackKey, TwoPressesQuitOnlyWithinThreeSeconds) {
  struct Case {
    double gapMs;
    bool quits;
  };
  // 2999 and 3000 ms pin the edge of the window: a gap of exactly three seconds is already too
  // long.
  for (const Case c : {Case{2999, true}, Case{3000, false}, Case{10, true}}) {
    // Clears the quit request left by the case before; after the 2999 ms case it would still be
    // set and fail the first check.
    engine_->app = engine::Application{};
    // Closes the window left open by the 3000 ms case, whose second press stored the current time.
    // Otherwise the first press of the 10 ms case would come at no gap at all and quit.
    mc->lastTime = 0;
    Press();  // the first press only warns: lastTime was 0
    EXPECT_FALSE(engine_->app.quitRequested()) << c.gapMs;
    const double first = mc->lastTime;
    // lastTime holds local wall time in milliseconds, while the clock counts in seconds.
    EXPECT_DOUBLE_EQ(first, wall.LocalSecondsSince1970() * 1000.0);
    wall.Advance(c.gapMs / 1000.0);
    Press();
    EXPECT_EQ(engine_->app.quitRequested(), c.quits) << c.gapMs;
    // A press that warns starts a new window; one that quits leaves it.
    EXPECT_EQ(mc->lastTime == first, c.quits) << c.gapMs;
  }
}

TEST_F(BackKey, WorksWhileTheGameIsPaused) {
  mc->PauseGame(true);
  Press();
  // The window is measured on the wall clock, so one second passes here without any game frames,
  // well inside the three allowed.
  wall.Advance(1.0);
  Press();
  EXPECT_TRUE(engine_->app.quitRequested());
}

}  // namespace
}  // namespace flow_test
