// The Classic display's level label, best score and game-over texts, and
// the level buttons of the challenge list.
#include <string>

#include "flow_fixture.h"
#include "game/level_controller.h"
#include "game/vantorel_utils.h"
#include "screens/level_button.h"

namespace flow_test {
namespace {

using Vantorel::Utils;

// Calls the Classic display and the level buttons directly on a loaded scene and reads back their
// texts, sprites and stored settings. LoadMain has to come first, since it creates the display and
// runs the frame in which the tiles are built. Scores and modes pass through the settings store,
// so a test writes the stored value it needs before the call it checks.
class ClassicDisplay : public FlowTest {
 protected:
  void SetUp() override { LoadMain(); }
};

TEST_F(ClassicDisplay, LevelLabelReadsOneBeforeTheFirstBoundary) {
  // Level 0, the stretch before the first boundary, is shown as "1" like level 1 itself, yet
  // currLevel keeps the real 0.
  for (const auto& [level, shown] : {std::pair{0, "1"}, {1, "1"}, {7, "7"}}) {
    classic->UpdateLevel(level);
    EXPECT_EQ(classic->levelText->text, shown) << level;
    EXPECT_EQ(classic->currLevel, level);
  }
}

TEST_F(ClassicDisplay, BestScoreChangesOnlyWhenBeaten) {
  struct Case {
    int stored, score, after;
  };
  // An equal score, 10 against 10, leaves the stored best as it was; 11 replaces it.
  for (const Case c : {Case{10, 10, 10}, Case{10, 9, 10}, Case{10, 11, 11}, Case{0, 0, 0}}) {
    Utils::SetBestScore(c.stored);
    classic->Score(c.score);
    classic->SetBestScore();
    EXPECT_EQ(Utils::GetBestScore(), c.after) << c.stored << " vs " << c.score;
  }
}

TEST_F(ClassicDisplay, GameOverShowsTheFinalAndBestScores) {
  // The stored 4 lies below the final 9, so the best text reads 9 only if the new best is stored
  // before the texts are filled.
  Utils::SetBestScore(4);
  Utils::SetGameMode(Utils::CLASSIC_MODE);
  classic->Score(9);
  MainController::gameState = MainController::GameState::GAME_OVER;
  classic->ShowGameOver(true);
  EXPECT_TRUE(classic->gameOverTitle->activeSelf());
  EXPECT_EQ(classic->gameOverScoreText->text, "9");
  EXPECT_EQ(classic->bestScoreText->text, "9");
  EXPECT_EQ(Utils::GetBestScore(), 9);
  // Offline, the pause button goes at game over and comes back while playing.
  EXPECT_FALSE(classic->pause->activeSelf());
  MainController::gameState = MainController::GameState::PLAYING;
  classic->ShowGameOver(false);
  EXPECT_TRUE(classic->pause->activeSelf());
  // With a network the pause button keeps what the HUD gave it.
  classic->isNetworkReachable = [] { return true; };
  classic->pause->SetActive(false);
  classic->ShowGameOver(false);
  EXPECT_FALSE(classic->pause->activeSelf());
}

TEST_F(ClassicDisplay, LevelButtonsShowLockedCurrentAndPassedAndRecordTheChoice) {
  LevelController::SetUnlockLevel(2);
  auto locked = Picture("lock"), current = Picture("current"), passed = Picture("pass");
  std::vector<LevelButton*> buttons;
  engine::GameObject* list = scene().CreateObject("LevelList");
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* made = scene().Instantiate(
        [&](engine::Scene& s, engine::GameObject* parent) {
          engine::GameObject* o = Ui(s, "LevelButton", parent);
          o->AddComponent<engine::Image>();
          auto* b = o->AddComponent<LevelButton>();
          b->lockSprite = locked;
          b->currentSprite = current;
          b->passSprite = passed;
          return o;
        },
        list);
    buttons.push_back(made->GetComponent<LevelButton>());
  }
  // The builder gives no level number; the buttons come out as 1, 2 and 3 in the order they were
  // added to the list. With level 2 unlocked, 1 is passed, 2 is current and 3 is locked.
  EXPECT_EQ(buttons[0]->level, 1);
  EXPECT_EQ(buttons[2]->level, 3);
  EXPECT_EQ(buttons[0]->image->sprite, passed);
  EXPECT_EQ(buttons[1]->image->sprite, current);
  EXPECT_EQ(buttons[2]->image->sprite, locked);

  buttons[2]->OnClick();
  EXPECT_EQ(LevelController::GetCurrentLevel(), 1) << "a locked level records nothing";
  EXPECT_EQ(Utils::GetGameMode(), Utils::CLASSIC_MODE);
  buttons[1]->OnClick();
  EXPECT_EQ(LevelController::GetCurrentLevel(), 2);
  EXPECT_EQ(Utils::GetGameMode(), Utils::CHALLENGE_MODE);

  // Button 3 was built as locked; UpdateLevelState compares it with the new unlock level, so it
  // need not be created again.
  LevelController::SetUnlockLevel(3);
  buttons[2]->UpdateLevelState();
  EXPECT_EQ(buttons[2]->image->sprite, current);
}

}  // namespace
}  // namespace flow_test
