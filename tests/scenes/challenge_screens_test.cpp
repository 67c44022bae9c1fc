// The challenge screens through the real scene: the level list shown while a
// level waits, and the continue offer after a failed challenge run.
#include <algorithm>
#include <string>

#include "engine/rect_transform.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "game/level_controller.h"
#include "main_scene_fixture.h"
#include "scenes/main/offer_mode_rows.h"
#include "screens/challenge_controller.h"
#include "screens/classic_controller.h"
#include "screens/continue_frame.h"
#include "screens/level_button.h"
#include "screens/level_list.h"

namespace scenes_test {
namespace {

engine::Rect RectOf(const engine::GameObject& o) {
  return o.GetComponent<engine::RectTransform>()->WorldRect();
}
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

enum class Shown { kLocked, kCurrent, kPassed };

Shown PictureOf(const LevelButton& b) {
  const auto& sprite = b.image->sprite;
  if (sprite == b.passSprite) return Shown::kPassed;
  if (sprite == b.currentSprite) return Shown::kCurrent;
  EXPECT_EQ(sprite, b.lockSprite) << "level " << b.level;
  return Shown::kLocked;
}

TEST_F(MainSceneTest, TheLevelListShowsPassedCurrentAndLockedLevelsWhileALevelWaits) {
  struct Case {
    int stored;    // "challenge_level" when the list opens
    int unlocked;  // "unlocked_level" before it opens
    int current;   // the level shown as current (0: none)
  };
  const Case cases[] = {
      {1, 1, 1},    // a fresh install: level 1 open, the rest locked
      {13, 1, 13},  // twelve levels passed
      {5, 9, 9},    // a higher stored open level is never taken back
      {50, 1, 50},  // the last level
  };
  LoadMain();
  Frames(70);
  for (const Case& c : cases) {
    SCOPED_TRACE("stored level " + std::to_string(c.stored));
    Vantorel::Utils::SetChallengeLevel(c.stored);
    LevelController::SetUnlockLevel(c.unlocked);
    Tap(refs().playChallengeButton);
    ASSERT_EQ(MainController::gameState, State::LOADED);
    const LevelList& list = *refs().levelList;
    ASSERT_TRUE(list.gameObject().activeInHierarchy());
    ASSERT_EQ(list.buttons.size(), 50u);
    const int open = std::max(c.stored, c.unlocked);
    EXPECT_EQ(LevelController::GetUnlockLevel(), open);
    for (size_t i = 0; i < list.buttons.size(); ++i) {
      const LevelButton& b = *list.buttons[i];
      ASSERT_EQ(b.level, static_cast<int>(i) + 1);
      const Shown want = b.level < open    ? Shown::kPassed
                         : b.level == open ? Shown::kCurrent
                                           : Shown::kLocked;
      EXPECT_EQ(PictureOf(b), want) << "level " << b.level;
      // The lock stands alone: the number shows on open levels only.
      EXPECT_EQ(list.numbers[i]->activeInHierarchy(), want != Shown::kLocked) << b.level;
    }
    if (c.current > 0) {
      EXPECT_EQ(PictureOf(*list.buttons[c.current - 1]), Shown::kCurrent);
    }
    mc().HomeBtnClick(true);
    Frames(2);
  }
}

TEST_F(MainSceneTest, TheLevelListFitsBetweenTheTopBarAndTheHintAndRecordsOpenLevels) {
  Vantorel::Utils::SetChallengeLevel(4);
  LoadMain();
  Frames(70);
  Tap(refs().playChallengeButton);
  ChallengeController& challenge = *mc().challengeController;
  const LevelList& list = *refs().levelList;
  const engine::Rect panelRect = RectOf(list.transform().parent()->gameObject());
  EXPECT_TRUE(Inside(panelRect, engine::RectTransform::CanvasRect()));
  for (const LevelButton* b : list.buttons) {
    EXPECT_TRUE(Inside(RectOf(b->gameObject()), panelRect)) << "level " << b->level;
  }
  for (const engine::GameObject* hud :
       {challenge.levelProgress, challenge.star, challenge.homeBtn}) {
    EXPECT_FALSE(Overlap(panelRect, RectOf(*hud))) << hud->name();
  }
  // The hint's own plate, below the list.
  const engine::Rect hint = RectOf(*challenge.challengeGuide);
  EXPECT_FALSE(Overlap(panelRect, hint));

  // An open level is recorded with the mode; a locked one records nothing.
  LevelController::SetCurrentLevel(1);
  Tap(list.buttons[1]);
  EXPECT_EQ(LevelController::GetCurrentLevel(), 2);
  EXPECT_EQ(Vantorel::Utils::GetGameMode(), Vantorel::Utils::CHALLENGE_MODE);
  Tap(list.buttons[30]);
  EXPECT_EQ(LevelController::GetCurrentLevel(), 2);
  // The taps were the list's: the level still waits for its first drag.
  EXPECT_EQ(MainController::gameState, State::LOADED);

  // The first drag starts the level and the list goes with the hint.
  Drag({0, -300}, {0, -200});
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_FALSE(list.gameObject().activeInHierarchy());
}

// After a failed challenge run the offer names the level instead of a best
// score, and its house goes home instead of raising the level's failed
// dialog over it. After a Classic run the same house ends the run at the
// game-over frame with the best score shown.
TEST_F(MainSceneTest, TheOfferAfterAFailedChallengeNamesTheLevelAndItsHouseGoesHome) {
  Vantorel::Utils::SetChallengeLevel(7);
  LoadMain();
  Frames(70);
  ContinueFrame& offer = *refs().continueFrame;
  const auto* rows = offer.bakcground->gameObject().GetComponent<scenes::OfferModeRows>();
  ASSERT_NE(rows, nullptr);

  Tap(refs().playChallengeButton);
  Drag({0, -300}, {0, -200});
  ASSERT_EQ(MainController::gameState, State::PLAYING);
  MainController::gameState = State::PAUSED;
  offer.ShowContinueFrame();
  Frames(2);
  EXPECT_EQ(offer.textHeader->text, "CHALLENGE FAILED");
  EXPECT_FALSE(rows->classicRow->activeInHierarchy());
  ASSERT_TRUE(rows->challengeRow->activeInHierarchy());
  EXPECT_EQ(rows->levelText->text, "LEVEL 7");
  Tap(refs().continueEndRunButton);
  Frames(120);  // longer than the delay of a run's end
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_FALSE(offer.content->activeInHierarchy());
  EXPECT_FALSE(mc().challengeController->levelCompleteFrame->activeInHierarchy());
  EXPECT_TRUE(mc().startFrame->activeInHierarchy());
  EXPECT_EQ(Vantorel::Utils::GetChallengeLevel(), 7) << "a failed level is not passed";

  Tap(refs().playClassicButton);
  ASSERT_EQ(MainController::gameState, State::PLAYING);
  MainController::gameState = State::PAUSED;
  offer.ShowContinueFrame();
  Frames(2);
  EXPECT_EQ(offer.textHeader->text, "GAME OVER");
  EXPECT_TRUE(rows->classicRow->activeInHierarchy());
  EXPECT_FALSE(rows->challengeRow->activeInHierarchy());
  Tap(refs().continueEndRunButton);
  Frames(120);
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
  EXPECT_TRUE(mc().classicController->gameOverTitle->activeInHierarchy());
}

}  // namespace
}  // namespace scenes_test
