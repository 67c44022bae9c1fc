// Scene changes through the screen fader: the screen is covered before the
// next scene loads, and the next scene's fader uncovers it.
#include <gtest/gtest.h>

#include "dialog_test_world.h"
#include "engine/render/image.h"
#include "framework/fader/screen_fader.h"
#include "framework/utils/cutils.h"

namespace {

// Imitates the fader's animator with the state and trigger names these tests rely on. Fading out
// raises the overlay's alpha from 0 to 1 and then rests in "ScreenFader_Out", fully covered, until
// "fade_in" brings it back to 0 and to "Idle". Both clips take their length from
// ScreenFader::DURATION, so the animation and the waits in the tests stay in step if it changes.
engine::ControllerPtr FaderController() {
  auto fade = [](const char* name, float from, float to) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->curves.push_back({"", engine::AnimatedProperty::kColorA,
                            engine::Curve::FromTo(from, to, ScreenFader::DURATION)});
    return clip;
  };
  auto c = std::make_shared<engine::AnimatorController>();
  c->states = {{"Idle", nullptr, 1},
               {"FadingOut", fade("out", 0, 1), 1},
               {"ScreenFader_Out", nullptr, 1},
               {"FadingIn", fade("in", 1, 0), 1}};
  c->defaultState = "Idle";
  c->transitions = {
      {"Idle", "FadingOut", {engine::AnimatorCondition::Trigger("fade_out")}, {}},
      {"FadingOut", "ScreenFader_Out", {}, 1.0f},
      {"", "FadingIn", {engine::AnimatorCondition::Trigger("fade_in")}, {}},
      {"FadingIn", "Idle", {}, 1.0f},
  };
  return c;
}

// Two scenes of the same shape, "Home" at index 0 and "Main" at index 1, each with a fader of its
// own. Every build notes the game time, so the size of builtAt is the number of loads so far and
// its entries tell when they happened.
class FaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Home", "Main"}) {
      world.AddScene(name, [this, name](engine::Scene& scene) {
        builtAt.push_back(world.engine.time.time);
        auto* o = scene.CreateObject(std::string(name) + "Fader");
        // The cover starts disabled, so an enabled overlay in a test can only come from a fade.
        o->AddComponent<engine::Image>()->SetEnabled(false);
        o->AddComponent<engine::Animator>()->controller = FaderController();
        o->AddComponent<ScreenFader>();
      });
    }
    world.engine.scenes.LoadScene(0);
    world.Frames(2);
  }

  // Looks up the instance on every call, because a scene change replaces it. A pointer kept across
  // a load would refer to a destroyed fader.
  ScreenFader* fader() { return ScreenFader::instance; }
  engine::Image* overlay() { return fader()->overlay; }

  fwtest::TestWorld world;
  std::vector<double> builtAt;
};

TEST_F(FaderTest, AFadingChangeCoversTheScreenBeforeTheNextSceneLoadsAndUncoversItAfter) {
  // Kept so that the loop below watches the fader of the scene being left. It must not be used
  // once the second scene has been built.
  ScreenFader* oldFader = fader();
  double asked = world.engine.time.time;
  CUtils::LoadScene(1, true);
  ASSERT_EQ(builtAt.size(), 1u) << "nothing loads at once";

  bool coveredUntilLoad = true;
  // The overlay is read before each frame, so the old fader is never touched after the load that
  // destroys it. The two-second limit keeps a fade that never loads anything from hanging the
  // test.
  while (builtAt.size() < 2 && world.engine.time.time < asked + 2.0) {
    coveredUntilLoad = coveredUntilLoad && oldFader->overlay->enabled();
    world.Frames(1);
  }
  ASSERT_EQ(builtAt.size(), 2u);
  EXPECT_TRUE(coveredUntilLoad);
  EXPECT_GE(builtAt[1] - asked, ScreenFader::DURATION - 1e-6);
  // The load may come up to 0.1 s, or six frames, after the fade's nominal end, but not before it.
  EXPECT_LT(builtAt[1] - asked, ScreenFader::DURATION + 0.1);

  // The new scene starts covered and its own fader takes the cover away.
  ASSERT_EQ(world.scene().name(), "Main");
  // The new scene's own fader (it may stand where the old one stood).
  ASSERT_EQ(fader()->gameObject().name(), "MainFader");
  EXPECT_TRUE(overlay()->enabled());
  // The animator needs a frame to act on the trigger and enter "FadingIn".
  world.Frames(1);
  EXPECT_EQ(fader()->anim->currentStateName(), "FadingIn");
  // The extra 0.05 s is three frames of slack for the fade to end and the cover to be switched
  // off.
  world.Seconds(ScreenFader::DURATION + 0.05);
  EXPECT_FALSE(overlay()->enabled());
  EXPECT_EQ(fader()->anim->currentStateName(), "Idle");
}

TEST_F(FaderTest, AnOrdinaryLoadLeavesTheScreenUncovered) {
  CUtils::LoadScene(1, false);
  // One frame is enough, in contrast to the fading change, which needs the whole duration.
  world.Frames(1);
  EXPECT_EQ(world.scene().name(), "Main");
  EXPECT_FALSE(overlay()->enabled());
  EXPECT_EQ(fader()->anim->currentStateName(), "Idle");
}

TEST_F(FaderTest, FadeOutAndFadeInRunTheirCompletionsAfterTheDuration) {
  std::vector<std::string> done;
  fader()->FadeOut([&] { done.push_back("out"); });
  // Checking 0.05 s before and 0.05 s after the nominal end pins the completion to the duration,
  // within a few frames.
  world.Seconds(ScreenFader::DURATION - 0.05);
  EXPECT_TRUE(done.empty());
  world.Seconds(0.1);
  EXPECT_EQ(done, std::vector<std::string>{"out"});
  // A finished fade out leaves the screen covered; only the fade in below removes the cover.
  EXPECT_TRUE(overlay()->enabled());

  fader()->FadeIn([&] { done.push_back("in"); });
  world.Seconds(ScreenFader::DURATION + 0.05);
  EXPECT_EQ(done, (std::vector<std::string>{"out", "in"}));
  EXPECT_FALSE(overlay()->enabled());
}

TEST_F(FaderTest, AFadeToASceneThatDoesNotExistNeverCoversTheScreen) {
  // Only indices 0 and 1 are registered, so the request must be refused before the fade begins. A
  // fade out that had started would leave the overlay enabled, with no new scene to uncover it.
  fader()->GotoScene(7);
  world.Seconds(1.0);
  EXPECT_FALSE(overlay()->enabled());
  EXPECT_EQ(world.scene().name(), "Home");
}

}  // namespace
