// The pause dialog (opened by the menu button above the pause toggle), the
// two ways out of it and the toggle's picture after it.
#include "engine/key_codes.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/toast/toast.h"
#include "main_scene_fixture.h"
#include "screens/classic_controller.h"
#include "screens/pause_controller.h"
#include "track/back_item.h"

namespace scenes_test {
namespace {

// Adds the steps from home into a classic run and its pause dialog, so that each test begins from
// a state already asserted.
class MainScenePauseTest : public MainSceneTest {
 protected:
  void StartClassic() {
    LoadMain();
    // Tap sends a pointer press to a screen position rather than calling the button, so the
    // start-up overlay has to be gone first; 70 frames at 60 a second is a little over a second.
    Frames(70);
    Tap(refs().playClassicButton);
    Frames(30);
    ASSERT_EQ(MainController::gameState, State::PLAYING);
    ASSERT_TRUE(mc().classicController->pause->activeInHierarchy());
  }
  void StartClassicAndPause() {
    StartClassic();
    Tap(refs().classicMenuButton);
    Frames(30);
    ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Pause));
  }
  // Looks the button up by object name in the active scene. A missing object or one without a
  // Button gives null, which Tap reports as a test failure.
  engine::Button* DialogButton(const char* name) {
    engine::GameObject* o = engine_->scenes.activeScene()->Find(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
};

TEST_F(MainScenePauseTest, PauseStopsTheGameAndContinueResumesIt) {
  StartClassicAndPause();
  EXPECT_EQ(engine_->time.timeScale, 0.0f);
  // Sampled once the pause has taken hold, so exact equality is a fair check below; after Continue
  // the same value must have dropped, as the track moves towards lower y.
  const float trackY = mc().backs[1]->anchoredY();
  Frames(30);
  EXPECT_EQ(mc().backs[1]->anchoredY(), trackY);  // the track stands still

  Tap(DialogButton("Continue"));
  Frames(30);
  EXPECT_FALSE(DialogController::instance->IsDialogShowing());
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_LT(mc().backs[1]->anchoredY(), trackY);
}

TEST_F(MainScenePauseTest, MenuGoesThroughTheSplashBackToTheGameAtHomeAndRunning) {
  StartClassicAndPause();
  Tap(DialogButton("Menu"));
  Frames(2);
  EXPECT_EQ(engine_->scenes.activeScene()->buildIndex(), 0);  // the splash, running
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  // refs() and mc() dereference this pointer, so neither may be used until it is set again. The
  // limit of 420 frames is seven seconds.
  ASSERT_TRUE(RunUntil([] { return scenes::CurrentMainSceneRefs() != nullptr; }, 420));
  Frames(80);  // the game scene has started and its overlay has gone
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_TRUE(mc().startFrame->activeInHierarchy());
  Tap(refs().playClassicButton);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
}

TEST_F(MainScenePauseTest, AfterContinueTheToggleShowsTheRunningRunAndOneTapFreezesIt) {
  StartClassic();
  PauseController& toggle = *refs().classicPause;
  // With the run frozen by the toggle as well as by the dialog, Continue has to clear both: time
  // scale back to 1 and isPause false.
  Tap(toggle.button);  // frozen by the toggle first
  ASSERT_TRUE(toggle.isPause);
  Tap(refs().classicMenuButton);
  Frames(30);
  Tap(DialogButton("Continue"));
  Frames(2);
  ASSERT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_FALSE(toggle.isPause);
  EXPECT_EQ(toggle.image->sprite, toggle._sprites[1]) << "the running picture";
  // Tap itself runs two frames, press and release, so the result can be checked at once.
  Tap(toggle.button);
  EXPECT_EQ(engine_->time.timeScale, 0.0f) << "one tap freezes, as the picture promises";
  EXPECT_EQ(toggle.image->sprite, toggle._sprites[0]);
}

TEST_F(MainSceneTest, BackOnceShowsTheQuitToastTwiceQuits) {
  LoadMain();
  Frames(70);
  input().InjectKey(engine::Key::kEscape);
  // Half a second passes between the two presses, and the toast must still be showing when the
  // second one comes.
  Frames(30);
  ASSERT_NE(Toast::instance, nullptr);
  EXPECT_TRUE(Toast::instance->isShowing);
  EXPECT_FALSE(engine_->app.quitRequested());
  input().InjectKey(engine::Key::kEscape);
  Frames(2);
  EXPECT_TRUE(engine_->app.quitRequested());
}

}  // namespace
}  // namespace scenes_test
