// The animator's state machine, clip sampling, events and time base, run by
// the engine's own frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animator.h"
#include "engine/render/graphic.h"

namespace engine {
namespace {

// An empty path puts the curve on the animated object itself; "Panel/Label" would name a
// descendant. With equal `from` and `to` the clip holds one alpha for `seconds`, which still
// counts when an exit time waits for the clip to play through.
ClipPtr FadeClip(const std::string& name, float from, float to, float seconds,
                 const std::string& path = "") {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->curves.push_back({path, AnimatedProperty::kColorA, Curve::FromTo(from, to, seconds)});
  return clip;
}

// A fader as scenes build one: clear until "fade_out", then covering, then
// out (fully covered) until "fade_in".
ControllerPtr FaderController() {
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"ScreenFader_Clear", FadeClip("clear", 0, 0, 0.1f), 1},
               {"ScreenFader_Covering", FadeClip("cover", 0, 1, 0.37f), 1},
               {"ScreenFader_Out", FadeClip("out", 1, 1, 0.1f), 1},
               {"ScreenFader_Uncovering", FadeClip("uncover", 1, 0, 0.37f), 1}};
  // Each row gives source state, target state, conditions and exit time. An empty source lets a
  // transition fire from whatever state is current, so "fade_out" works from Clear. A row with no
  // conditions and exit time 1.0 leaves by itself once its clip has played through once.
  c->transitions = {
      {"", "ScreenFader_Covering", {AnimatorCondition::Trigger("fade_out")}, {}},
      {"ScreenFader_Covering", "ScreenFader_Out", {}, 1.0f},
      {"", "ScreenFader_Uncovering", {AnimatorCondition::Trigger("fade_in")}, {}},
      {"ScreenFader_Uncovering", "ScreenFader_Clear", {}, 1.0f},
  };
  // Named here, though it is also the first in the list; the controllers below that leave it unset
  // start in their first state.
  c->defaultState = "ScreenFader_Clear";
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The scene's build function is empty, so each test begins with no objects but its own.
  void SetUp() override {
    engine.scenes.Register("Test", [](Scene&) {});
    engine.scenes.LoadScene(0);
    scene = engine.scenes.activeScene();
  }
  // Adds the Graphic that the alpha curves write to, then the Animator, whose controller arrives
  // after the component is already on the object. `graphic` follows the latest call: a test that
  // animates two objects must save the first pointer before it makes the second.
  Animator* MakeAnimated(ControllerPtr controller, GameObject** object = nullptr) {
    GameObject* o = scene->CreateObject("Animated");
    graphic = o->AddComponent<Graphic>();
    auto* a = o->AddComponent<Animator>();
    a->controller = std::move(controller);
    if (object) *object = o;
    return a;
  }
  // A headless frame is 1/60 s, so 15 frames are 0.25 s and 30 are 0.5 s; the frame counts below
  // are chosen from that.
  void Frames(int n) { RunHeadlessFrames(engine, n); }

  Engine engine;
  Scene* scene = nullptr;
  Graphic* graphic = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesToItsStateAndIsUsedUp) {
  Animator* fader = MakeAnimated(FaderController());
  EXPECT_EQ(fader->currentStateName(), "ScreenFader_Clear");  // before any frame
  Frames(3);
  EXPECT_TRUE(fader->IsCurrentState("ScreenFader_Clear"));

  fader->SetTrigger("fade_out");
  Frames(1);
  EXPECT_EQ(fader->currentStateName(), "ScreenFader_Covering");
  EXPECT_FALSE(fader->GetTrigger("fade_out"));
  // Covering ends after 0.37 s and passes on to Out by its exit time; the
  // used-up trigger does not restart it.
  Frames(30);
  // The covering clip of 0.37 s needs about 23 frames, so 30 leave room for the step to Out. If
  // the trigger were still set, the transition with the empty source could fire again from
  // Covering and hold the fader there.
  EXPECT_TRUE(fader->IsCurrentState("ScreenFader_Out"));
  EXPECT_FLOAT_EQ(graphic->color.a, 1.0f);

  // A trigger taken back before the animator sees it does nothing.
  fader->SetTrigger("fade_in");
  fader->ResetTrigger("fade_in");
  Frames(5);
  EXPECT_TRUE(fader->IsCurrentState("ScreenFader_Out"));
}

TEST_F(AnimatorTest, FadeClipReachesFullAlphaExactlyAtItsEndAndHolds) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"FadeIn", FadeClip("fade", 0, 1, 0.5f), 1}};
  Animator* a = MakeAnimated(c);
  Frames(15);  // 0.25 s
  // Half of 0.5 s on a linear curve gives alpha 0.5. One frame moves alpha by about 0.033, more
  // than the tolerance of 0.02, so an animator that began a frame late would fail here.
  EXPECT_NEAR(graphic->color.a, 0.5f, 0.02f);
  Frames(15);
  // Now 30 frames have added up to the clip's full length. The end value has to be met exactly,
  // although the time is a sum of rounded steps.
  EXPECT_FLOAT_EQ(graphic->color.a, 1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(graphic->color.a, 1.0f);
  // Time is measured in clip lengths, and two of them have passed. The bound accepts a time that
  // stops at 1 as well as one that goes on counting.
  EXPECT_GE(a->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, BooleanConditionsMoveBackAndForth) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Hidden", FadeClip("h", 0, 0, 0.1f), 1}, {"Shown", FadeClip("s", 1, 1, 0.1f), 1}};
  // Opposite conditions on one boolean, so the two transitions can't both be open. With no exit
  // time they don't wait for the clip: the change to Shown comes within four frames (0.067 s) of a
  // 0.1 s clip.
  c->transitions = {{"Hidden", "Shown", {AnimatorCondition::If("show")}, {}},
                    {"Shown", "Hidden", {AnimatorCondition::IfNot("show")}, {}}};
  Animator* a = MakeAnimated(c);
  Frames(2);
  a->SetBool("show", true);
  Frames(2);
  EXPECT_TRUE(a->IsCurrentState("Shown"));
  EXPECT_FLOAT_EQ(graphic->color.a, 1.0f);
  // A boolean is not used up like a trigger. It has stayed true since it was set and must be
  // cleared to open the way back.
  a->SetBool("show", false);
  Frames(2);
  EXPECT_TRUE(a->IsCurrentState("Hidden"));
  EXPECT_FLOAT_EQ(graphic->color.a, 0.0f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassOfThePlayhead) {
  auto loop = std::make_shared<AnimationClip>();
  loop->loop = true;
  // These clips have no curves or frame tracks to take a length from, so it is set by hand.
  loop->length = 0.5f;
  loop->events = {{0.25f, "mid"}};
  auto once = std::make_shared<AnimationClip>();
  once->length = 0.5f;
  // The two edges of a clip that plays once. The playhead starts on 0 and so never crosses it from
  // below, and it ends on 0.5; a careless range test would miss these events or fire them again on
  // later frames.
  once->events = {{0.0f, "opened"}, {0.5f, "end"}};
  struct Case {
    ClipPtr clip;
    std::string event;
    int frames;
    int expected;
  };
  // For the first case the playhead meets "mid" at 0.25, 0.75 and 1.25 s, hence three calls in 1.5
  // s. Ten frames reach just 0.167 s.
  const Case cases[] = {
      {loop, "mid", 90, 3},     // 1.5 s: three loops
      {loop, "mid", 10, 0},     // not yet at 0.25 s
      {once, "opened", 90, 1},  // an event at the very start
      {once, "end", 90, 1},     // an event at the very end, never again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event + " over " + std::to_string(c.frames) + " frames");
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Playing", c.clip, 1}};
    GameObject* o = nullptr;
    Animator* a = MakeAnimated(controller, &o);
    int count = 0;
    a->AddEventListener(c.event, [&] { ++count; });
    Frames(c.frames);
    EXPECT_EQ(count, c.expected);
    // The listener holds a reference to this round's `count`. The object is destroyed and a frame
    // run before the next case, so that the old animator doesn't go on calling it.
    scene->Destroy(o);
    Frames(1);
  }
}

TEST_F(AnimatorTest, ListenerThatChangesStateStopsTheOldStatesEvents) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 1;
  clip->events = {{0.1f, "first"}, {0.2f, "second"}};
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"A", clip, 1}, {"B", nullptr, 1}};
  Animator* a = MakeAnimated(c);
  std::vector<std::string> heard;
  a->AddEventListener("first", [&] {
    heard.push_back("first");
    // The state changes while the animator is still working through the events of this very step,
    // so it has to notice that A is no longer current before it goes on to "second".
    a->Play("B");
  });
  a->AddEventListener("second", [&] { heard.push_back("second"); });
  // One ordinary frame gets A playing and ends at 0.017 s, short of both events. The step of 0.3 s
  // then runs to about 0.317 s.
  Frames(1);
  a->Advance(0.3f);  // passes both events in one step
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
  EXPECT_TRUE(a->IsCurrentState("B"));
}

TEST_F(AnimatorTest, UnscaledAnimatorKeepsPlayingWhileTheGameIsPaused) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"FadeIn", FadeClip("fade", 0, 1, 0.5f), 1}};
  Animator* scaled = MakeAnimated(c);
  // The next MakeAnimated points `graphic` at the second object. Both animators share one
  // controller, so state and time must be kept per animator and not in the controller.
  Graphic* scaledGraphic = graphic;
  Animator* unscaled = MakeAnimated(c);
  unscaled->updateUnscaled = true;
  engine.time.timeScale = 0;
  Frames(15);
  // An untouched Graphic has alpha 1, so 0 shows that the held animator still applied its clip's
  // value at time 0.
  EXPECT_FLOAT_EQ(scaledGraphic->color.a, 0.0f);
  EXPECT_NEAR(graphic->color.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(scaled->stateTime(), 0.0f);
  EXPECT_GT(unscaled->stateTime(), 0.2f);
}

TEST_F(AnimatorTest, CurvesMoveScaleTurnAndTintChildrenByPath) {
  auto clip = std::make_shared<AnimationClip>();
  // Paths start at the animator's own object and step down by child name. The last one leads
  // nowhere and must be skipped without stopping the other curves.
  clip->curves = {
      {"", AnimatedProperty::kPositionY, Curve::FromTo(0, 2, 1)},
      {"Panel", AnimatedProperty::kPositionX, Curve::FromTo(0, 100, 1)},
      {"Panel", AnimatedProperty::kScaleX, Curve::FromTo(1, 3, 1, Ease::kEaseInOut)},
      {"Panel", AnimatedProperty::kRotation, Curve::FromTo(0, 90, 1)},
      {"Panel/Label", AnimatedProperty::kColorA, Curve::FromTo(1, 0, 1)},
      {"Missing/Child", AnimatedProperty::kColorA, Curve::FromTo(1, 0, 1)},
  };
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Open", clip, 1}};
  GameObject* root = nullptr;
  Animator* a = MakeAnimated(c, &root);
  // The children are made after the animator has its controller but before the first frame, so
  // paths can't be settled when the controller is assigned.
  GameObject* panel = scene->CreateObject("Panel", root);
  auto* panelRect = panel->AddComponent<RectTransform>();
  panelRect->anchoredPosition = {0, 40};
  GameObject* label = scene->CreateObject("Label", panel);
  auto* labelGraphic = label->AddComponent<Graphic>();

  Frames(1);
  // The frame just run has already used 1/60 s; taking it off lands the clip at 0.5 s, where each
  // linear curve is at its midpoint.
  a->Advance(0.5f - static_cast<float>(kHeadlessFrameSeconds));  // halfway
  // No RectTransform: the local position moves.
  EXPECT_NEAR(root->transform().localPosition().y, 1.0f, 1e-4);
  // A canvas element: the anchored position moves, its y is left alone.
  EXPECT_NEAR(panelRect->anchoredPosition.x, 50.0f, 1e-3);
  EXPECT_FLOAT_EQ(panelRect->anchoredPosition.y, 40.0f);
  // From 1 to 3 at the midpoint: 1 + 2 * 0.5 = 2. The y scale has no curve and must keep its 1.
  EXPECT_NEAR(panel->transform().localScale().x, 2.0f, 1e-4);  // smoothstep midpoint
  EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1.0f);
  EXPECT_NEAR(panel->transform().localRotation(), 45.0f, 1e-3);
  EXPECT_NEAR(labelGraphic->color.a, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(graphic->color.a, 1.0f);  // the root's own graphic is not animated
}

TEST_F(AnimatorTest, EaseInOutIsSlowAtBothEnds) {
  Curve linear = Curve::FromTo(0, 1, 1, Ease::kLinear);
  Curve eased = Curve::FromTo(0, 1, 1, Ease::kEaseInOut);
  // With smoothstep, 0.1 gives 3 * 0.01 - 2 * 0.001 = 0.028 and 0.9 gives 0.972, to either side of
  // the straight line.
  EXPECT_LT(eased.Evaluate(0.1f), linear.Evaluate(0.1f));
  EXPECT_GT(eased.Evaluate(0.9f), linear.Evaluate(0.9f));
  EXPECT_FLOAT_EQ(eased.Evaluate(0.5f), 0.5f);
  // Times before the first key or past the last one give the end values and don't extrapolate.
  EXPECT_FLOAT_EQ(eased.Evaluate(-1), 0.0f);
  EXPECT_FLOAT_EQ(eased.Evaluate(2), 1.0f);
}

TEST_F(AnimatorTest, FrameTrackShowsEachFrameInTurnAndLoops) {
  auto clip = std::make_shared<AnimationClip>();
  clip->loop = true;
  std::vector<int> shown;
  clip->frameTracks.push_back({"", FrameTrack::EvenlySpaced(3, 0.1f),
                               [&](GameObject&, int frame) { shown.push_back(frame); }});
  // The length comes from the track alone: three frames of 0.1 s.
  EXPECT_NEAR(clip->Length(), 0.3f, 1e-6);
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Flame", clip, 1}};
  Animator* a = MakeAnimated(c);
  Frames(1);
  // The first frame leaves the clip at 0.017 s, so the samples fall at about 0.117, 0.217, 0.317
  // and 0.417 s, clear of the frame borders. The last two wrap to 0.017 and 0.117, which show
  // frames 0 and 1 again.
  for (int i = 0; i < 4; ++i) a->Advance(0.1f);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
}

// A state without a clip (a rocket waiting to break) only waits on triggers
// and booleans, however long it has been idle: each change is seen on the
// next frame, and a change that lets nothing fire leaves it where it is.
TEST_F(AnimatorTest, AStateWithoutAClipSeesEachChangeAfterWaiting) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {
      {"Idle", nullptr, 1}, {"Hit", FadeClip("hit", 1, 0, 0.1f), 1}, {"Armed", nullptr, 1}};
  // Both conditions must hold to go from Idle to Armed. Hit can be entered from anywhere by its
  // trigger and returns to Idle after its 0.1 s.
  c->transitions = {
      {"", "Hit", {AnimatorCondition::Trigger("hit")}, {}},
      {"Hit", "Idle", {}, 1.0f},
      {"Idle", "Armed", {AnimatorCondition::If("armed"), AnimatorCondition::IfNot("safe")}, {}},
      {"Armed", "Idle", {AnimatorCondition::If("safe")}, {}}};
  Animator* a = MakeAnimated(c);
  struct Step {
    const char* change;
    std::function<void(Animator&)> apply;
    int frames;
    const char* state;
  };
  // The steps build on one another, since booleans keep their values. "safe off" arms at once
  // because "armed" was set two steps earlier, and after "safe on again" the state stays Idle for
  // the same reason reversed. The 20 frames after the hit are 0.33 s, ample for its clip.
  const Step steps[] = {
      {"nothing yet", [](Animator&) {}, 30, "Idle"},
      {"safe on", [](Animator& x) { x.SetBool("safe", true); }, 10, "Idle"},
      {"armed while safe", [](Animator& x) { x.SetBool("armed", true); }, 10, "Idle"},
      {"armed set again", [](Animator& x) { x.SetBool("armed", true); }, 10, "Idle"},
      {"safe off", [](Animator& x) { x.SetBool("safe", false); }, 1, "Armed"},
      {"safe on again", [](Animator& x) { x.SetBool("safe", true); }, 1, "Idle"},
      {"trigger taken back",
       [](Animator& x) {
         x.SetTrigger("hit");
         x.ResetTrigger("hit");
       },
       5, "Idle"},
      {"hit", [](Animator& x) { x.SetTrigger("hit"); }, 1, "Hit"},
      {"the hit plays out", [](Animator&) {}, 20, "Idle"},
      {"hit after the wait", [](Animator& x) { x.SetTrigger("hit"); }, 1, "Hit"},
  };
  for (const Step& step : steps) {
    step.apply(*a);
    Frames(step.frames);
    EXPECT_EQ(a->currentStateName(), step.state) << "after: " << step.change;
  }
  // Waiting, a state's time goes on all the same.
  Frames(30);
  // The last step left the animator in Hit; these 30 frames bring it back to Idle before the time
  // is read, so the difference covers a clipless state alone.
  const float waited = a->stateTime();
  Frames(30);
  EXPECT_NEAR(a->stateTime() - waited, 30 * kHeadlessFrameSeconds, 1e-4);
}

TEST_F(AnimatorTest, ReenablingStartsOverInTheDefaultState) {
  GameObject* o = nullptr;
  Animator* fader = MakeAnimated(FaderController(), &o);
  Frames(1);
  fader->SetTrigger("fade_out");
  Frames(40);
  ASSERT_TRUE(fader->IsCurrentState("ScreenFader_Out"));
  // No frame runs between this and the deactivation, so the trigger is still pending. Uncovering
  // accepts it from any state, so if it survived, the first frame after enabling would leave
  // Clear.
  fader->SetTrigger("fade_in");
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(fader->IsCurrentState("ScreenFader_Clear"));
  Frames(2);
  EXPECT_TRUE(fader->IsCurrentState("ScreenFader_Clear"));  // the old trigger was dropped
}

}  // namespace
}  // namespace engine
