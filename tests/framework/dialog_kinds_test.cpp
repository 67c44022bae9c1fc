// The dialog classes: answers, labels, the pause panel's switches and tabs.
#include <gtest/gtest.h>

#include "dialog_test_world.h"
#include "engine/audio/audio_source.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/dialogs/ok_dialog.h"
#include "framework/dialogs/pause_dialog.h"
#include "framework/dialogs/quit_game_dialog.h"
#include "framework/dialogs/rate_dialog.h"
#include "framework/dialogs/show_rate_dialog.h"
#include "framework/dialogs/tab_dialog.h"
#include "framework/dialogs/yes_no_dialog.h"
#include "framework/prefs/cprefs.h"
#include "framework/utils/cutils.h"

namespace {

using fwtest::DialogTemplate;

// The Text component is what LabelText reads back, so every object made here can be handed to a
// dialog as its title or message.
engine::GameObject* Label(engine::Scene& scene, engine::GameObject* parent, const char* name) {
  auto* o = scene.CreateObject(name, parent);
  o->AddComponent<engine::Text>();
  return o;
}

// Expects an object made by Label; one without a Text component would be a null dereference here.
std::string LabelText(engine::GameObject* o) {
  return o->GetComponent<engine::Text>()->text;
}

// Wraps DialogTemplate rather than replacing it, so the root keeps its animator and inactive start
// and only gains two child labels. The name is captured by value because the template runs later,
// when the controller shows the dialog, long after the caller's string is gone.
template <typename T>
engine::Template LabelledDialog(const std::string& name) {
  return [name](engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject* root = DialogTemplate<T>(name)(scene, parent);
    auto* d = root->GetComponent<T>();
    d->title = Label(scene, root, "Title");
    d->message = Label(scene, root, "Message");
    return root;
  };
}

engine::GameObject* ToggleObject(engine::Scene& scene, engine::GameObject* parent, const char* n) {
  auto* o = scene.CreateObject(n, parent);
  o->AddComponent<engine::Toggle>();
  return o;
}

// SetUp only registers the scene; nothing is built until Load. That gap lets a test store
// preferences first, or register a second scene with the same Build. The raw pointers belong to
// the scene and are overwritten by each Build, so they refer to the scene built last.
class DialogKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sceneIndex = world.AddScene("Home", [this](engine::Scene& s) { Build(s); });
  }

  // The frame after the load lets the new components start before a test touches them.
  void Load() {
    world.engine.scenes.LoadScene(sceneIndex);
    world.Frames(1);
  }

  // Also serves as the builder of the "Game" scene in the menu test, so it must not assume that it
  // runs only once per test.
  void Build(engine::Scene& scene) {
    auto* audioObject = scene.CreateObject("Audio");
    auto* effects = audioObject->AddComponent<engine::AudioSource>();
    sound = audioObject->AddComponent<Sound>();
    sound->audioSource = effects;
    sound->buttonClips = {fwtest::Clip("click")};
    auto* musicObject = scene.CreateObject("MusicPlayer");
    auto* musicSource = musicObject->AddComponent<engine::AudioSource>();
    musicSource->playOnAwake = false;
    music = musicObject->AddComponent<Music>();
    music->audioSource = musicSource;
    // Slot 0 is left empty and "main" sits in slot 1, where Play(MainMusic) finds it. Two seconds
    // keeps the track sounding through the pause test, which still needs it playing one second
    // after asking for it; this source is not set to loop.
    music->musicClips = {nullptr, fwtest::Clip("main", 2.0)};

    controller = scene.CreateObject("Dialogs")->AddComponent<DialogController>();
    // The table is indexed by the numeric value of DialogType, so it must be sized before the
    // assignments below. Slots that get no template stay empty, and a test that shows another type
    // needs its own entry here.
    controller->baseDialogs.resize(10);
    controller->baseDialogs[static_cast<size_t>(DialogType::YesNo)] =
        LabelledDialog<YesNoDialog>("YesNo");
    controller->baseDialogs[static_cast<size_t>(DialogType::Ok)] = LabelledDialog<OkDialog>("Ok");
    controller->baseDialogs[static_cast<size_t>(DialogType::QuitGame)] =
        DialogTemplate<QuitGameDialog>("Quit");
    controller->baseDialogs[static_cast<size_t>(DialogType::RateGame)] =
        DialogTemplate<RateDialog>("Rate");
    // The two switches must be assigned here because the test reads and flips them through the
    // dialog's own music and sound pointers.
    controller->baseDialogs[static_cast<size_t>(DialogType::Pause)] =
        [](engine::Scene& s, engine::GameObject* parent) {
          engine::GameObject* root = DialogTemplate<PauseDialog>("Pause")(s, parent);
          auto* d = root->GetComponent<PauseDialog>();
          d->music = ToggleObject(s, root, "MusicToggle")->GetComponent<engine::Toggle>();
          d->sound = ToggleObject(s, root, "SoundToggle")->GetComponent<engine::Toggle>();
          return root;
        };
  }

  // Counts from the start of the recording, which this fixture never clears. A test that loops
  // must therefore compare against an earlier count, as the yes/no test does.
  int Clicks() const {
    int n = 0;
    for (const auto& name : world.Played("Audio")) n += name == "click";
    return n;
  }

  fwtest::TestWorld world;
  int sceneIndex = 0;
  Sound* sound = nullptr;
  Music* music = nullptr;
  DialogController* controller = nullptr;
};

TEST_F(DialogKindsTest, YesNoDialogShowsItsTextsAndEachAnswerRunsItsCallbackClicksAndCloses) {
  Load();
  struct Case {
    bool yes;
    const char* expected;
  };
  // Both callbacks append to one string, so an answer that ran both would give "yesno" and one
  // that ran twice "yesyes"; either fails the comparison. The second round also shows that a new
  // dialog can open after the first has closed.
  for (Case c : {Case{true, "yes"}, Case{false, "no"}}) {
    SCOPED_TRACE(c.expected);
    std::string answered;
    controller->ShowYesNoDialog(
        "Replay", "Sure?", [&] { answered += "yes"; }, [&] { answered += "no"; },
        DialogShow::REPLACE_CURRENT);
    auto* dialog = dynamic_cast<YesNoDialog*>(controller->current.get());
    ASSERT_NE(dialog, nullptr);
    // Twenty frames are a third of a second, longer than the 0.2 s "Show" clip, so the animator is
    // idle again when the answer comes. A dialog whose animator is busy behaves differently, as
    // the last test of this fixture shows.
    world.Frames(20);
    EXPECT_EQ(LabelText(dialog->title), "Replay");
    EXPECT_EQ(LabelText(dialog->message), "Sure?");
    int clicksBefore = Clicks();

    if (c.yes) {
      dialog->OnYesClick();
    } else {
      dialog->OnNoClick();
    }
    // Thirty frames are 0.5 s, enough for the 0.3 s "Hide" clip to finish and for the panel to be
    // gone from the scene.
    world.Frames(30);

    EXPECT_EQ(answered, c.expected);
    EXPECT_EQ(Clicks(), clicksBefore + 1);
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_EQ(world.scene().Find("YesNo"), nullptr);
  }
}

// One click sounds before the callback and one after it: the callback sees a count of 1 and the
// total ends at 2. The starting value of -1 tells a callback that never ran from one that ran
// before any click.
TEST_F(DialogKindsTest, OkDialogClicksAroundItsCallback) {
  Load();
  int clicksWhenCalled = -1;
  controller->ShowOkDialog(
      "Wallet", "Done", [&] { clicksWhenCalled = Clicks(); }, DialogShow::REPLACE_CURRENT);
  auto* dialog = dynamic_cast<OkDialog*>(controller->current.get());
  ASSERT_NE(dialog, nullptr);
  world.Frames(20);
  dialog->OnOkClick();
  // A single frame is far shorter than the "Hide" clip, so the controller must stop reporting the
  // dialog as showing before the animation has ended.
  world.Frames(1);
  EXPECT_EQ(clicksWhenCalled, 1);
  EXPECT_EQ(Clicks(), 2);
  EXPECT_FALSE(controller->IsDialogShowing());
}

TEST_F(DialogKindsTest, QuitGameDialogQuitsOnYes) {
  Load();
  controller->ShowDialog(DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  auto* quit = dynamic_cast<QuitGameDialog*>(controller->current.get());
  ASSERT_NE(quit, nullptr);
  // Checked before the click as well, so that merely showing the dialog cannot be what asked to
  // quit. The request is only a flag; the test process goes on.
  EXPECT_FALSE(world.engine.app.quitRequested());
  quit->OnYesClick();
  EXPECT_TRUE(world.engine.app.quitRequested());
}

// "No" is answered first because "yes" stores the rated state, which would make the check after
// "no" meaningless.
TEST_F(DialogKindsTest, RateDialogYesOpensTheStoreAndRemembersNoDoesNot) {
  Load();
  controller->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  dynamic_cast<RateDialog*>(controller->current.get())->OnNoClick();
  // Lets the first dialog finish hiding before the same type is requested again.
  world.Frames(30);
  EXPECT_TRUE(world.openedUrls.empty());
  EXPECT_FALSE(CUtils::IsGameRated());

  controller->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
  world.Frames(20);
  dynamic_cast<RateDialog*>(controller->current.get())->OnYesClick();
  ASSERT_EQ(world.openedUrls.size(), 1u);
  // The address is the world's storePageBase followed directly by its storePackageId. Nothing is
  // really opened, since the world's URL opener only records what it is given.
  EXPECT_EQ(world.openedUrls[0], "https://store.example/details?id=games.brackenfold.nimbora");
  EXPECT_TRUE(CUtils::IsGameRated());
}

TEST_F(DialogKindsTest, PauseDialogShowsTheStoredSwitchesAndKeepsWhatThePlayerChose) {
  // Stored before Load so that the scene starts with sound off. Music has no stored value and
  // therefore reads as on, which gives the two switches different starting positions and would
  // expose a mix-up between them.
  CPrefs::SetBool("sound_enabled", false);
  Load();
  music->Play(Music::Type::MainMusic);
  world.Seconds(1.0);
  ASSERT_TRUE(music->audioSource->isPlaying());

  controller->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  world.Frames(2);
  auto* pause = dynamic_cast<PauseDialog*>(controller->current.get());
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->music->isOn());
  EXPECT_FALSE(pause->sound->isOn());

  // Both switches are moved away from where they started, so each check below can only pass if the
  // new choice was taken over.
  pause->music->SetIsOn(false);
  pause->sound->SetIsOn(true);
  pause->OnNoClick();  // continue
  world.Frames(1);

  // The fallback is the opposite of the expected value in both reads, so a preference that was
  // never written would fail the test.
  EXPECT_FALSE(CPrefs::GetBool("music_enabled", true));
  EXPECT_TRUE(CPrefs::GetBool("sound_enabled", false));
  EXPECT_FALSE(music->audioSource->isPlaying()) << "music off stops it at once";
  // The source was muted by the stored setting, so this shows that the choice reaches the live
  // source and not only the store.
  EXPECT_FALSE(sound->audioSource->mute());
}

// "Home" was registered in SetUp and has index 0, so "Game" gets a later index and the final check
// proves that the scene really changed. Loading "Home" runs Build again, after which the fixture's
// pointers refer to the new scene.
TEST_F(DialogKindsTest, PauseDialogMenuGoesToTheFirstScene) {
  int game = world.AddScene("Game", [this](engine::Scene& s) { Build(s); });
  world.engine.scenes.LoadScene(game);
  world.Frames(1);
  controller->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  world.Frames(2);
  dynamic_cast<PauseDialog*>(controller->current.get())->OnYesClick();
  world.Frames(1);
  EXPECT_EQ(world.scene().buildIndex(), 0);
}

TEST_F(DialogKindsTest, ShowRateDialogAsksALittleLaterOnlyWhileTheGameIsNotRated) {
  Load();
  auto* asker = world.scene().CreateObject("Rate Asker")->AddComponent<ShowRateDialog>();
  asker->Show();
  // The two waits bracket the delay: nothing may show after 0.25 s, and the dialog must be there
  // after about 0.35 s.
  world.Seconds(0.25);
  EXPECT_FALSE(controller->IsDialogShowing());
  world.Seconds(0.1);
  EXPECT_TRUE(controller->IsDialogShowing(DialogType::RateGame));

  controller->CloseCurrentDialog();
  // Gives the closed dialog time to hide, so that the last check can only see a dialog opened by
  // the second request.
  world.Seconds(0.5);
  CUtils::SetRateGame();
  asker->Show();
  // Longer than the 0.35 s within which the first request was answered, so a dialog that was
  // merely late would still be caught.
  world.Seconds(0.5);
  EXPECT_FALSE(controller->IsDialogShowing());
}

TEST_F(DialogKindsTest, ADialogWhoseAnimatorIsBusyShowsUnmarkedAndCannotBeClosed) {
  Load();
  controller->ShowDialog(DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
  Dialog* first = controller->current.get();
  world.Frames(1);
  ASSERT_EQ(first->anim->currentStateName(), "Show");
  // Shown again while its show animation still plays: visible, not marked.
  first->isShowing = false;
  first->Show();
  EXPECT_FALSE(first->IsShowing());
  first->Close();
  // Half a second would be enough for the 0.3 s "Hide" clip, so a panel that is still active and
  // current means that Close did nothing.
  world.Frames(30);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(controller->current.get(), first);
}

TEST(TabDialogTest, ShowsExactlyTheChosenPage) {
  fwtest::TestWorld world;
  TabDialog* tabs = nullptr;
  world.LoadOnly([&](engine::Scene& scene) {
    auto* root = scene.CreateObject("Tabs");
    tabs = root->AddComponent<TabDialog>();
    for (int i = 0; i < 3; ++i) {
      tabs->tabContents.push_back(scene.CreateObject("Page" + std::to_string(i), root));
    }
  });
  world.Frames(1);
  // One character per page in page order, so "010" means that only page 1 is active. Comparing the
  // whole string catches a page left on as well as one not turned on.
  auto visible = [&] {
    std::string s;
    for (auto* page : tabs->tabContents) s += page->activeSelf() ? '1' : '0';
    return s;
  };
  tabs->TabChanged(1);
  EXPECT_EQ(visible(), "010");
  EXPECT_EQ(tabs->currentTab, 1);
  // The current page is hidden behind the dialog's back. If choosing it again did any work, it
  // would come back and the string would read "010" instead of "000".
  tabs->tabContents[1]->SetActive(false);
  tabs->SetCurrentTab(1);  // already current: nothing happens
  EXPECT_EQ(visible(), "000");
  tabs->SetCurrentTab(2);
  EXPECT_EQ(visible(), "001");
}

}  // namespace
