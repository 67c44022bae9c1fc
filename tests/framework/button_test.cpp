// The click-sound buttons: each clicks, then does its own part.
#include <gtest/gtest.h>

#include "dialog_test_world.h"
#include "engine/audio/audio_source.h"
#include "engine/key_codes.h"
#include "engine/render/button.h"
#include "engine/render/text.h"
#include "framework/audio/sound.h"
#include "framework/buttons/scene_buttons.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/dialogs/yes_no_dialog.h"
#include "framework/fader/goto_scene.h"
#include "framework/utils/cutils.h"

namespace {

using fwtest::DialogTemplate;

// Presses real buttons in a stepped two-scene world and checks both the click sound and what the
// button did. One builder makes both scenes, counts each load in loads and points controller at
// the newest scene's dialogs, so a reload shows as a higher count. A test adds a button with
// AddButton, presses it through the shared button pointer and steps frames where the outcome needs
// time. Pointers into a scene must not be used once another load has replaced it.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.settings.developerPageUrl = "https://store.example/developer?id=maker";
    // Registration order fixes the build index: Home is 0 and Main is 1, which ButtonPlay's
    // expected gotoIndex and the sceneIndex values rely on.
    for (const char* name : {"Home", "Main"}) {
      // The builder runs again on each load, long after this loop; the captured name stays valid
      // because it points at a string literal.
      world.AddScene(name, [this, name](engine::Scene& scene) {
        ++loads[name];
        auto* audio = scene.CreateObject("Effects");
        auto* source = audio->AddComponent<engine::AudioSource>();
        auto* sound = audio->AddComponent<Sound>();
        sound->audioSource = source;
        sound->buttonClips = {fwtest::Clip("click")};
        controller = scene.CreateObject("Dialogs")->AddComponent<DialogController>();
        controller->baseDialogs.resize(10);
        for (int type = 0; type < 10; ++type) {
          // The type number is both the slot and the name suffix, so the Settings panel can be
          // looked up as Dialog4.
          controller->baseDialogs[static_cast<size_t>(type)] =
              DialogTemplate<Dialog>("Dialog" + std::to_string(type));
        }
        controller->baseDialogs[static_cast<size_t>(DialogType::YesNo)] =
            [](engine::Scene& s, engine::GameObject* parent) {
              engine::GameObject* root = DialogTemplate<YesNoDialog>("YesNo")(s, parent);
              auto* d = root->GetComponent<YesNoDialog>();
              d->title = s.CreateObject("Title", root);
              // Starts non-empty so that the replay test can tell a cleared title from one never
              // written.
              d->title->AddComponent<engine::Text>()->text = "old title";
              d->message = s.CreateObject("Message", root);
              d->message->AddComponent<engine::Text>();
              return root;
            };
      });
    }
    world.engine.scenes.LoadScene(0);
    world.Frames(1);
  }

  // Runs one frame before returning, so fields a test sets on the result come after the
  // component's first frame. Each call repoints button at the newest one.
  template <typename T>
  T* AddButton() {
    auto* o = world.scene().CreateObject("Button");
    button = o->AddComponent<engine::Button>();
    T* b = o->AddComponent<T>();
    world.Frames(1);
    return b;
  }

  // Counts what was played on Effects since the world began or the record was last cleared.
  int Clicks() const { return static_cast<int>(world.Played("Effects").size()); }

  fwtest::TestWorld world;
  std::map<std::string, int> loads;
  DialogController* controller = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(ButtonTest, PlayClicksThenLoadsTheGameScene) {
  int clicksAtLoad = -1;
  auto* play = AddButton<ButtonPlay>();
  EXPECT_EQ(play->gotoIndex, 1);
  world.audio->ClearRecordedEvents();
  button->Press();
  // Read before any frame runs: the click has to be recorded by the press itself, not after the
  // load.
  clicksAtLoad = Clicks();
  world.Frames(1);
  EXPECT_EQ(clicksAtLoad, 1);
  EXPECT_EQ(world.scene().name(), "Main");
}

TEST_F(ButtonTest, GotoSceneKeysDoNothingWhileADialogIsShowing) {
  auto* b = AddButton<ButtonGotoScene>();
  b->sceneIndex = 1;
  b->useKeyCode = true;
  b->keyCode = 'p';
  auto* plain = world.scene().CreateObject("Shortcut")->AddComponent<GotoScene>();
  plain->sceneIndex = 1;
  plain->useKeyCode = true;
  plain->keyCode = 'q';
  world.Frames(1);

  controller->ShowDialog(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(1);
  for (int key : {'p', 'q'}) {
    world.PressKey(key);
    world.Frames(2);
  }
  EXPECT_EQ(world.scene().name(), "Home");
  EXPECT_EQ(Clicks(), 0);

  controller->CloseCurrentDialog();
  // 30 frames are 0.5 s, enough to outlast the 0.3 s hide before the key is tried again.
  world.Frames(30);
  world.PressKey('p');
  world.Frames(2);
  EXPECT_EQ(world.scene().name(), "Main");
  EXPECT_EQ(Clicks(), 1) << "the key acts as a click, sound included";
  EXPECT_EQ(loads["Main"], 1);
}

TEST_F(ButtonTest, PlainGotoSceneKeyLoadsWhenNoDialogIsUp) {
  auto* plain = world.scene().CreateObject("Shortcut")->AddComponent<GotoScene>();
  plain->sceneIndex = 1;
  plain->useKeyCode = true;
  plain->keyCode = engine::Key::kReturn;
  world.Frames(1);
  world.PressKey(engine::Key::kReturn);
  world.Frames(2);
  EXPECT_EQ(world.scene().name(), "Main");
}

TEST_F(ButtonTest, ReplayAsksFirstAndYesReloadsTheScene) {
  auto* replay = AddButton<ButtonReplay>();
  replay->showConfirmDialog = true;
  button->Press();
  auto* dialog = dynamic_cast<YesNoDialog*>(controller->current.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->message->GetComponent<engine::Text>()->text,
            "Do you want to replay the game ?");
  EXPECT_EQ(dialog->title->GetComponent<engine::Text>()->text, "");
  // 20 frames are a third of a second, past the 0.2 s show, and the load count must still be 1
  // while the question is open.
  world.Frames(20);
  EXPECT_EQ(loads["Home"], 1);

  dialog->OnYesClick();
  world.Frames(1);
  EXPECT_EQ(loads["Home"], 2);
}

TEST_F(ButtonTest, ReplayWithoutAskingReloadsAtOnce) {
  AddButton<ButtonReplay>();
  button->Press();
  world.Frames(1);
  EXPECT_EQ(loads["Home"], 2);
}

TEST_F(ButtonTest, PauseReplacesTheDialogInFront) {
  controller->ShowDialog(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  AddButton<ButtonPause>();
  button->Press();
  world.Frames(30);
  EXPECT_TRUE(controller->IsDialogShowing(DialogType::Pause));
  EXPECT_EQ(controller->dialogs.size(), 1u);
  EXPECT_EQ(world.scene().Find("Dialog4"), nullptr);
}

TEST_F(ButtonTest, OpenDialogUsesItsTypeAndPolicy) {
  controller->ShowDialog(DialogType::Settings, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  auto* open = AddButton<ButtonOpenDialog>();
  open->dialogType = DialogType::Shop;
  open->dialogShow = DialogShow::STACK;
  button->Press();
  // No frame has run since the press. STACK keeps the hidden Settings dialog in the list, so the
  // size goes from 1 to 2 at once.
  EXPECT_TRUE(controller->IsDialogShowing(DialogType::Shop));
  EXPECT_EQ(controller->dialogs.size(), 2u);
}

TEST_F(ButtonTest, StoreButtonsOpenTheirPages) {
  AddButton<ButtonRate>();
  button->Press();
  AddButton<ButtonMoreGames>();  // reads the page from the deployment settings
  button->Press();
  EXPECT_EQ(world.openedUrls,
            (std::vector<std::string>{"https://store.example/details?id=games.brackenfold.nimbora",
                                      "https://store.example/developer?id=maker"}));
  EXPECT_TRUE(CUtils::IsGameRated());
  EXPECT_EQ(Clicks(), 2);
}

}  // namespace
