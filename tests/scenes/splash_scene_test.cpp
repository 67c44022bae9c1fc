// The splash scene, first in the build, on the real services: its two phases,
// the held-back hand-over to the game scene and its links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "engine/audio/audio_device.h"
#include "engine/rect_transform.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "engine/transform.h"
#include "framework/audio/music.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/dialogs/settings_dialog.h"
#include "framework/toast/toast.h"
#include "scenes/main_scene_fixture.h"
#include "screens/home_controller.h"
#include "screens/logo_animation_controller.h"
#include "screens/open_pdf.h"

namespace scenes_test {
namespace {

class SplashSceneTest : public MainSceneTest {
 protected:
  explicit SplashSceneTest(platform::DeploymentSettings deployment = {})
      : MainSceneTest(std::move(deployment)) {}
  void LoadSplash() {
    ASSERT_TRUE(services_);
    engine_->app.SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    scenes::RegisterGameScenes(*engine_, *services_);
    engine_->scenes.LoadScene(0);
    Frames(1);
    ASSERT_EQ(SceneName(), "Splash");
    logo = engine_->scenes.activeScene()
               ->Find("LogoAnimation")
               ->GetComponent<LogoAnimationController>();
    ASSERT_NE(logo, nullptr);
  }
  std::string SceneName() const { return engine_->scenes.activeScene()->name(); }
  /// Runs frames until `seconds` of game time have passed since the start.
  void RunTo(double seconds) {
    while (engine_->time.time < seconds) Frames(1);
  }
  bool Shown(engine::Button* b) const { return b->gameObject().activeInHierarchy(); }

  LogoAnimationController* logo = nullptr;
  std::vector<std::string> opened;
  /// What the desktop's opener answers: false where no program opens the file.
  bool openerWorks = true;
};

// The first phase's card stands on a framed panel midway between the title
// and the store buttons it points to, with no tall empty gap left below it.
TEST_F(SplashSceneTest, TheFirstPhaseCardSitsBetweenTheTitleAndTheStoreButtons) {
  LoadSplash();
  auto rectOf = [](const engine::GameObject& o) {
    return o.GetComponent<engine::RectTransform>()->WorldRect();
  };
  const engine::GameObject* card = nullptr;
  const engine::GameObject* title = nullptr;
  for (engine::Transform* t : logo->bgSpriteText->transform().children()) {
    if (t->gameObject().name() == "Card") card = &t->gameObject();
    if (t->gameObject().name() == "Title") title = &t->gameObject();
  }
  ASSERT_TRUE(card && title);
  EXPECT_NE(card->GetComponent<engine::Image>()->sprite, nullptr) << "a framed panel, not a box";
  const engine::Rect c = rectOf(*card), top = rectOf(*title);
  const engine::Rect stores = rectOf(logo->_appleButton->gameObject());
  const float above = top.y - (c.y + c.height), below = c.y - (stores.y + stores.height);
  EXPECT_GT(above, 0.0f);
  EXPECT_GT(below, 0.0f);
  EXPECT_NEAR(above, below, 60.0f) << "midway between them";
  EXPECT_LT(below, 250.0f);
  for (engine::Transform* t : card->transform().children()) {
    const engine::Rect r = rectOf(t->gameObject());
    EXPECT_GE(r.x, c.x + c.width * 0.05f) << t->gameObject().name();
    EXPECT_LE(r.x + r.width, c.x + c.width * 0.95f) << t->gameObject().name();
  }
}

TEST_F(SplashSceneTest, ThePanelThenTheLogoAndLinkThenTheGameSceneOnlyAfterSixSeconds) {
  LoadSplash();
  EXPECT_TRUE(logo->bgSpriteText->activeInHierarchy());
  EXPECT_FALSE(logo->mascotImage->activeInHierarchy());
  EXPECT_FALSE(logo->logoImage->gameObject().activeInHierarchy());
  EXPECT_FALSE(Shown(logo->_brackenLinkButton));
  EXPECT_TRUE(Shown(logo->_appleButton));
  EXPECT_TRUE(Shown(logo->_googleButton));

  RunTo(2.95);
  EXPECT_FALSE(Shown(logo->_brackenLinkButton));
  // The game scene is loaded by now, but waits.
  ASSERT_NE(logo->_loadScene, nullptr);
  EXPECT_FLOAT_EQ(logo->_loadScene->progress(), 0.9f);

  RunTo(3.05);
  EXPECT_TRUE(Shown(logo->_brackenLinkButton));
  EXPECT_TRUE(logo->mascotImage->activeInHierarchy());
  EXPECT_TRUE(logo->logoImage->gameObject().activeInHierarchy());
  EXPECT_FALSE(logo->bgSpriteText->activeInHierarchy());
  EXPECT_EQ(logo->bgImage->sprite, logo->bgSprite);

  RunTo(5.95);
  EXPECT_EQ(SceneName(), "Splash");
  ASSERT_TRUE(RunUntil([&] { return SceneName() == "Main"; }, 30));
  EXPECT_GE(engine_->time.time, 6.0);
  EXPECT_EQ(engine_->scenes.activeScene()->buildIndex(), 1);
  EXPECT_NE(scenes::CurrentMainSceneRefs(), nullptr);
  EXPECT_EQ(MainController::gameState, State::START);
}

// Both of the splash's backgrounds (a plain colour, then a picture) cover the
// screen, so the camera's background is not filled under them, and nothing
// of an older frame shows through.
TEST_F(SplashSceneTest, ItsBackgroundsCoverTheScreenSoTheCameraFillIsSkipped) {
  LoadSplash();
  int64_t fills = 0;
  for (double at : {0.5, 2.0, 3.5, 5.5}) {
    RunTo(at);
    ASSERT_EQ(SceneName(), "Splash");
    EXPECT_EQ(StalePixelsAfterDrawing(fills), 0) << at << " s";
  }
  EXPECT_EQ(fills, 0);
}

TEST_F(SplashSceneTest, StoreButtonsAndTheSiteLinkOpenTheirPagesOtherShopsNothing) {
  LoadSplash();
  logo->appleStoreUrl = "https://apps.example/wallet";
  logo->googleStoreUrl = "https://play.example/wallet";
  logo->_brackenURL = "https://maker.example/";
  Tap(logo->_appleButton);
  Tap(logo->_googleButton);
  logo->OpenShop(2);
  logo->OpenShop(-1);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://apps.example/wallet",
                                              "https://play.example/wallet"}));
  RunTo(3.1);
  Tap(logo->_brackenLinkButton);
  logo->_brackenURL.clear();  // no site: the link does nothing
  Tap(logo->_brackenLinkButton);
  EXPECT_EQ(opened.back(), "https://maker.example/");
  EXPECT_EQ(opened.size(), 3u);
}

// The home frame's settings button and the legal documents in the Main scene.
class HomeSettingsTest : public SplashSceneTest {
 protected:
  static platform::DeploymentSettings Pages() {
    platform::DeploymentSettings d;
    d.privacyPolicyUrl = "https://maker.example/games-privacy-policy/";
    d.termsUrl = "https://maker.example/game-terms-and-conditions/";
    d.privacyPolicyPdf = "privacy-policy";
    d.termsPdf = "terms-of-use";
    return d;
  }
  HomeSettingsTest() : SplashSceneTest(Pages()) {}
  /// Taps the middle of `object`, as a finger would.
  void TapObject(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    const engine::Vec2 at =
        ScreenOf(object->GetComponent<engine::RectTransform>()->WorldRect().center());
    input().InjectPointerDown(at);
    Frames(1);
    input().InjectPointerUp(at);
    Frames(1);
  }
  void LoadMainWithOpener() {
    engine_->app.SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return openerWorks;
    });
    LoadMain();
    Frames(70);
  }
  int Clicks() const {
    int n = 0;
    for (const auto& e : services_->audio().recordedEvents()) {
      const bool play =
          e.kind == engine::AudioEventKind::kPlay || e.kind == engine::AudioEventKind::kPlayOneShot;
      n += play && e.clipName == "sfx/click";
    }
    return n;
  }
  /// The settings dialog in front.
  SettingsDialog* Settings() const {
    Dialog* d = DialogController::instance ? DialogController::instance->current.get() : nullptr;
    return dynamic_cast<SettingsDialog*>(d);
  }
  /// A button of the settings dialog by its object's name.
  engine::Button* SettingsButton(const std::string& name) const {
    std::vector<engine::Button*> buttons;
    if (SettingsDialog* d = Settings()) d->gameObject().GetComponentsInChildren(buttons);
    for (engine::Button* b : buttons) {
      if (b->gameObject().name() == name) return b;
    }
    return nullptr;
  }
};

TEST_F(HomeSettingsTest, HomeControllerOpensSettingsPlaysTheClickAndPlayLoadsTheGameScene) {
  LoadMainWithOpener();
  auto* home = refs().settingsButton->gameObject().GetComponent<HomeController>();
  ASSERT_NE(home, nullptr);
  const int before = Clicks();
  home->OnClick(5);  // no such button: only the click
  Frames(2);
  EXPECT_EQ(Clicks(), before + 1);
  EXPECT_FALSE(DialogController::instance->IsDialogShowing());
  EXPECT_EQ(SceneName(), "Main");

  Tap(refs().settingsButton);
  Frames(30);
  EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Settings));
  // The music switch takes effect at once.
  const bool musicWas = Music::IsEnabled();
  ASSERT_NE(Settings(), nullptr);
  TapObject(&Settings()->music->gameObject());
  EXPECT_NE(Music::IsEnabled(), musicWas);
  Tap(SettingsButton("Close"));
  Frames(40);
  EXPECT_FALSE(DialogController::instance->IsDialogShowing());

  // Loaded afresh, no fade. (Counted by the load itself: a new scene may
  // well take the old one's address.)
  int loads = 0;
  const int token = engine_->scenes.AddLoadedListener([&loads](engine::Scene&) { ++loads; });
  home->OnClick(HomeController::PLAY);
  Frames(2);
  engine_->scenes.RemoveLoadedListener(token);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(engine_->scenes.activeScene()->buildIndex(), 1);
}

TEST_F(HomeSettingsTest, ALegalDocumentIsCopiedOutOverAnyEarlierCopyAndHandedToTheViewer) {
  LoadMainWithOpener();
  Tap(refs().settingsButton);
  Frames(30);
  Tap(SettingsButton("PrivacyPolicy"));
  auto* legal = engine_->scenes.activeScene()->Find("LegalDocuments")->GetComponent<OpenPDF>();
  const std::string copy = legal->TargetPath("privacy-policy");
  const std::string shipped =
      testing_support::ReadBytes(std::string(NIMBORA_LEGAL_DIR) + "/privacy-policy.pdf");
  ASSERT_EQ(shipped.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(testing_support::ReadBytes(copy), shipped);
  Frames(170);  // not yet: the viewer gets it three seconds later
  EXPECT_TRUE(opened.empty());
  Frames(20);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "file://" + std::filesystem::absolute(copy).string());

  testing_support::WriteBytes(copy, "an old, damaged copy");
  legal->OpenPDFFile("privacy-policy");
  EXPECT_EQ(testing_support::ReadBytes(copy), shipped);
  EXPECT_EQ(opened.size(), 2u);

  // A document the game does not carry: nothing written, nothing opened.
  legal->OpenPDFFile("no-such-document");
  EXPECT_FALSE(std::filesystem::exists(legal->TargetPath("no-such-document")));
  EXPECT_EQ(opened.size(), 2u);

  Tap(SettingsButton("TermsOfUseWeb"));
  EXPECT_EQ(opened.back(), "https://maker.example/game-terms-and-conditions/");
}

// Where nothing opens PDF files, the player is told where the copy went.
TEST_F(HomeSettingsTest, WithoutAViewerThePlayerIsToldWhereTheDocumentIs) {
  openerWorks = false;
  LoadMainWithOpener();
  auto* legal = engine_->scenes.activeScene()->Find("LegalDocuments")->GetComponent<OpenPDF>();
  legal->OpenPDFFile("terms-of-use");
  Frames(2);
  ASSERT_NE(Toast::instance, nullptr);
  ASSERT_TRUE(Toast::instance->isShowing);
  const std::string path = std::filesystem::absolute(legal->TargetPath("terms-of-use")).string();
  EXPECT_EQ(Toast::instance->messageTransform->gameObject().GetComponent<engine::Text>()->text,
            OpenPDF::NoViewerText(path));
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace scenes_test
