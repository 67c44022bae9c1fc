// The dialog stack and its showing policies, the overlay that follows it and
// the back key, on real scenes stepped frame by frame.
#include <gtest/gtest.h>

#include "dialog_test_world.h"
#include "engine/key_codes.h"
#include "engine/render/image.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/dialogs/dialog_overlay.h"

namespace {

using fwtest::DialogTemplate;

// Drives a DialogController through its showing policies and ways of closing, and checks which
// dialog is in front, what the list holds, whether the overlay image is on and how often the
// closed event came. Show opens a dialog and hands back the front one, and the test then steps
// frames so the panel animations can run out. At 60 frames a second, 20 frames cover the 0.2 s
// show and 30 cover the 0.3 s hide, after which a closed panel's object is expected to be gone.
// Controller, image and dialogs belong to the loaded scene, so their pointers die with it.
class DialogStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadOnly([this](engine::Scene& scene) {
      auto* controllerObject = scene.CreateObject("Dialogs");
      controller = controllerObject->AddComponent<DialogController>();
      // The dialog type is the index into this list. Only the slots these tests open get a
      // template, and the number in each panel's name is what the Find calls look for, such as
      // Dialog3 for Pause.
      controller->baseDialogs.resize(10);
      for (int type : {2, 3, 4, 7, 8}) {
        controller->baseDialogs[static_cast<size_t>(type)] =
            DialogTemplate<Dialog>("Dialog" + std::to_string(type));
      }
      // The Shop panel ignores the back key.
      controller->baseDialogs[7] =
          DialogTemplate<Dialog>("Dialog7", [](Dialog& d) { d.enableEscape = false; });
      auto* overlayObject = scene.CreateObject("Overlay");
      overlayImage = overlayObject->AddComponent<engine::Image>();
      // Off from the start, so when a test finds the image on, the overlay component has turned it
      // on for a dialog.
      overlayImage->SetEnabled(false);
      overlayObject->AddComponent<DialogOverlay>();
    });
    world.Frames(1);
    closedCount = 0;
    // Added after the first frame, so closedCount holds only what the test itself causes.
    controller->onDialogsClosed.AddListener([this] { ++closedCount; });
  }

  // Returns whatever is in front after the call, which is the new dialog only if the policy let it
  // show. The pointer does not own the dialog; once a close has run its course, it is good for
  // comparing at most.
  Dialog* Show(DialogType type, DialogShow how) {
    controller->ShowDialog(type, how);
    return controller->current.get();
  }

  fwtest::TestWorld world;
  DialogController* controller = nullptr;
  engine::Image* overlayImage = nullptr;
  int closedCount = 0;
};

TEST_F(DialogStackTest, DontShowIfOthersShowingKeepsTheFrontDialogAndLeavesNothingBehind) {
  Dialog* front = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  world.Frames(2);
  // Counted with the front dialog already present, so a refused panel left in the scene would
  // raise the number even if it had another name.
  int objectsBefore = world.scene().objectCount();

  controller->ShowDialog(DialogType::Settings, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
  world.Frames(1);

  EXPECT_EQ(controller->current.get(), front);
  EXPECT_TRUE(front->IsShowing());
  EXPECT_EQ(controller->dialogs.size(), 1u);
  EXPECT_EQ(world.scene().objectCount(), objectsBefore);
  EXPECT_EQ(world.scene().Find("Dialog4"), nullptr);
}

TEST_F(DialogStackTest, StackHidesTheFrontDialogAndBringsItBackWhenTheNewOneCloses) {
  Dialog* below = Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  Dialog* above = Show(DialogType::Pause, DialogShow::STACK);
  // Checked with no frame in between: stacking hides the dialog below within the ShowDialog call,
  // while its entry stays in the list.
  EXPECT_FALSE(below->gameObject().activeSelf());
  EXPECT_FALSE(below->IsShowing());
  ASSERT_EQ(controller->dialogs.size(), 2u);

  bool overlayAlwaysOn = true;
  controller->CloseCurrentDialog();
  // 40 frames are about 0.67 s, longer than the 0.3 s hide and the 0.2 s show back to back.
  // Sampling each frame catches an overlay that goes off for just one of them, because the flag
  // never returns to true.
  for (int i = 0; i < 40; ++i) {
    world.Frames(1);
    overlayAlwaysOn = overlayAlwaysOn && overlayImage->enabled();
  }

  EXPECT_TRUE(overlayAlwaysOn);
  EXPECT_EQ(closedCount, 0);
  EXPECT_EQ(controller->current.get(), below);
  EXPECT_TRUE(below->gameObject().activeSelf());
  EXPECT_TRUE(below->IsShowing());
  // Its show animation played again and came back to rest.
  EXPECT_EQ(below->anim->currentStateName(), "Idle");
  EXPECT_EQ(controller->dialogs.size(), 1u);
  EXPECT_EQ(world.scene().Find("Dialog3"), nullptr) << "the closed dialog is destroyed";
  (void)above;
}

TEST_F(DialogStackTest, ReplaceCurrentOverTwoShowsTheOneBelowAgainAndTheNewOneOverIt) {
  Dialog* first = Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  Dialog* second = Show(DialogType::QuitGame, DialogShow::STACK);
  world.Frames(20);
  int opened = 0;
  // Listens only from here, so the first two shows are not counted. The list goes from Settings,
  // QuitGame to Settings, Pause.
  controller->onDialogsOpened.AddListener([&] { ++opened; });

  Dialog* third = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  world.Frames(30);

  EXPECT_EQ(controller->current.get(), third);
  ASSERT_EQ(controller->dialogs.size(), 2u);
  EXPECT_EQ(controller->dialogs[0].get(), first);
  EXPECT_EQ(controller->dialogs[1].get(), third);
  EXPECT_TRUE(first->gameObject().activeSelf()) << "the dialog below is visible again";
  EXPECT_TRUE(first->IsShowing());
  EXPECT_TRUE(third->IsShowing());
  EXPECT_EQ(world.scene().Find("Dialog2"), nullptr) << "the replaced dialog is gone";
  EXPECT_EQ(opened, 2) << "once for the dialog shown again, once for the new one";
  EXPECT_EQ(closedCount, 0);
  (void)second;
}

TEST_F(DialogStackTest, ClosingTheLastDialogRaisesClosedOnceAndTurnsTheOverlayOff) {
  Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(1);
  EXPECT_TRUE(overlayImage->enabled());

  controller->CloseCurrentDialog();
  controller->CloseCurrentDialog();  // nothing left in front: no second event
  world.Frames(30);

  EXPECT_EQ(closedCount, 1);
  EXPECT_FALSE(overlayImage->enabled());
  EXPECT_FALSE(controller->IsDialogShowing());
  EXPECT_TRUE(controller->dialogs.empty());
}

TEST_F(DialogStackTest, ClosingADialogThatIsNotInFrontLeavesTheControllerAlone) {
  Dialog* below = Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  Dialog* above = Show(DialogType::Pause, DialogShow::OVER_CURRENT);
  world.Frames(20);

  below->Close();
  world.Frames(30);
  EXPECT_EQ(controller->current.get(), above);
  // A dialog closed from below keeps its place in the list while another is in front, so the size
  // stays 2 although its panel has had time to go.
  EXPECT_EQ(controller->dialogs.size(), 2u);
  EXPECT_EQ(closedCount, 0);

  // The dialog below is gone, so closing the front one empties the stack
  // instead of trying to show a destroyed panel again.
  controller->CloseCurrentDialog();
  world.Frames(30);
  EXPECT_EQ(closedCount, 1);
  EXPECT_FALSE(controller->IsDialogShowing());
  EXPECT_FALSE(overlayImage->enabled());
}

TEST_F(DialogStackTest, CloseDialogOnlyClosesTheFrontDialogOfThatType) {
  Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  controller->CloseDialog(DialogType::Settings);
  world.Frames(1);
  EXPECT_TRUE(controller->IsDialogShowing(DialogType::Pause));
  controller->CloseDialog(DialogType::Pause);
  world.Frames(1);
  // One frame is far less than the 0.3 s hide: a dialog stops counting as showing when its close
  // begins, not when its panel is gone.
  EXPECT_FALSE(controller->IsDialogShowing());
}

TEST_F(DialogStackTest, BackKeyClosesOnlyDialogsThatAllowIt) {
  Dialog* guarded = Show(DialogType::Shop, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  Dialog* open = Show(DialogType::Settings, DialogShow::OVER_CURRENT);
  world.Frames(20);

  world.PressKey(engine::Key::kEscape);
  world.Frames(30);
  EXPECT_EQ(world.scene().Find("Dialog4"), nullptr) << "the dialog that allows it closed";
  EXPECT_TRUE(guarded->IsShowing());

  // The guarded Shop dialog is now in front with enableEscape off, so this press must change
  // nothing.
  world.PressKey(engine::Key::kEscape);
  world.Frames(30);
  EXPECT_TRUE(guarded->IsShowing());
  EXPECT_EQ(controller->current.get(), guarded);
  (void)open;
}

TEST_F(DialogStackTest, OneBackPressClosesOneStackedDialog) {
  Dialog* below = Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  Show(DialogType::Pause, DialogShow::STACK);
  world.Frames(20);

  // Both dialogs accept the back key, so the one below must not react to the same press when it
  // comes to the front.
  world.PressKey(engine::Key::kEscape);
  world.Frames(30);

  EXPECT_EQ(controller->current.get(), below);
  EXPECT_TRUE(below->IsShowing());
  EXPECT_TRUE(overlayImage->enabled());
}

// Stack, stack, replace: the replaced dialog's predecessor is on screen again
// under the new one. One back press closes the new one only, the one below
// becomes the front, and the overlay stays while anything shows.
TEST_F(DialogStackTest, OneBackPressAfterAReplaceClosesOnlyTheFrontDialog) {
  Dialog* first = Show(DialogType::Settings, DialogShow::STACK);
  world.Frames(20);
  Show(DialogType::QuitGame, DialogShow::STACK);
  world.Frames(20);
  Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  world.Frames(20);

  // The list is Settings, Pause here. This press leaves Settings alone, and the second one empties
  // the list and raises the closed event.
  world.PressKey(engine::Key::kEscape);
  world.Frames(30);
  EXPECT_EQ(controller->current.get(), first);
  ASSERT_EQ(controller->dialogs.size(), 1u);
  EXPECT_EQ(controller->dialogs[0].get(), first);
  EXPECT_TRUE(first->IsShowing());
  EXPECT_EQ(world.scene().Find("Dialog3"), nullptr);
  EXPECT_TRUE(overlayImage->enabled());
  EXPECT_EQ(closedCount, 0);

  world.PressKey(engine::Key::kEscape);
  world.Frames(30);
  EXPECT_FALSE(controller->IsDialogShowing());
  EXPECT_TRUE(controller->dialogs.empty());
  EXPECT_FALSE(overlayImage->enabled());
  EXPECT_EQ(closedCount, 1);
}

// A dialog whose object is destroyed without closing leaves the stack; the
// one below comes back, and with none left the overlay goes.
TEST_F(DialogStackTest, ADialogDestroyedWithoutClosingLeavesNoDeadEntryBehind) {
  Dialog* below = Show(DialogType::Settings, DialogShow::STACK);
  world.Frames(20);
  Dialog* above = Show(DialogType::Pause, DialogShow::STACK);
  world.Frames(20);

  // Destroying the object bypasses Close, so there is no hide animation to wait for and two frames
  // are enough for the controller to bring back the dialog below.
  world.scene().Destroy(&above->gameObject());
  world.Frames(2);
  EXPECT_EQ(controller->current.get(), below);
  EXPECT_TRUE(below->gameObject().activeSelf());
  ASSERT_EQ(controller->dialogs.size(), 1u);
  EXPECT_TRUE(overlayImage->enabled());

  world.scene().Destroy(&below->gameObject());
  world.Frames(2);
  EXPECT_TRUE(controller->dialogs.empty());
  EXPECT_FALSE(controller->IsDialogShowing());
  EXPECT_FALSE(overlayImage->enabled());
  // Only the second destruction emptied the stack, so the two together raise the event once.
  EXPECT_EQ(closedCount, 1);
}

TEST_F(DialogStackTest, ASceneLoadTurnsTheOverlayOff) {
  Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(1);
  ASSERT_TRUE(overlayImage->enabled());
  // Loading a scene tells every listener while the new scene's overlay is
  // already listening; ours is gone with the old scene, so check the new one.
  int index = world.AddScene("Other", [](engine::Scene& scene) {
    auto* o = scene.CreateObject("Overlay");
    // Switched on by hand so that finding it off after the load shows the overlay reacted; an
    // image that began off would prove nothing.
    o->AddComponent<engine::Image>()->SetEnabled(true);
    o->AddComponent<DialogOverlay>();
  });
  world.engine.scenes.LoadScene(index);
  world.Frames(1);
  auto* image = world.scene().Find("Overlay")->GetComponent<engine::Image>();
  EXPECT_FALSE(image->enabled());
}

}  // namespace
