// Keys that went down this frame, typed text for the focused field, and the
// application's focus changes delivered once each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/input/input_system.h"
#include "engine/key_codes.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/text_input.h"

namespace engine {
namespace {

// Keeps the calls in order, so a pause delivered twice shows up as an extra entry.
class PauseRecorder : public Behaviour {
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

// Asks once per Update, so entry i is the answer in the watcher's frame i, counted from zero.
class KeyWatcher : public Behaviour {
 public:
  KeyWatcher(InputSystem* input, int key) : input_(input), key_(key) {}
  void Update() override { downByFrame.push_back(input_->GetKeyDown(key_)); }
  std::vector<bool> downByFrame;

 private:
  InputSystem* input_;
  int key_;
};

class Field : public Behaviour, public ITextInputHandler {
 public:
  // The focus refers to a field by pointer, so a field gives it up before it is destroyed.
  ~Field() override { TextInputFocus::Release(this); }
  void OnTextInput(std::string_view utf8) override { text += utf8; }
  void OnKeyDown(int key) override { keys.push_back(key); }
  void OnFocusLost() override { ++focusLost; }
  std::string text;
  std::vector<int> keys;
  int focusLost = 0;
};

class InputKeysFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a video driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine.AddSystem(&input);
    input.SetViewport(Viewport::Fit(540, 960));
    engine.scenes.Register("Test", [](Scene&) {});
    engine.scenes.LoadScene(0);
    scene = engine.scenes.activeScene();
  }
  // Members are destroyed in reverse order, input before engine, so the engine has to let go of
  // the system here while both are alive.
  void TearDown() override { engine.RemoveSystem(&input); }
  void Frames(int n) { RunHeadlessFrames(engine, n); }

  Engine engine;
  InputSystem input{engine};
  Scene* scene = nullptr;
};

TEST_F(InputKeysFocusTest, KeyDownIsTrueExactlyOnTheFrameItWentDown) {
  // The phone's back key is the game's back key (Escape) too.
  for (int pressed : {Key::kEscape, Key::kPhoneBack}) {
    SCOPED_TRACE(pressed);
    // The watcher asks for Escape in both rounds, so the phone's key can pass only by being
    // reported as Escape.
    auto* watcher = scene->CreateObject("Watcher")->AddComponent<KeyWatcher>(&input, Key::kEscape);
    Frames(2);  // started, nothing pressed
    input.InjectKey(pressed);
    Frames(3);
    // Two frames before the key, the frame that takes it, and two after it in which the answer
    // must fall back to false.
    EXPECT_EQ(watcher->downByFrame, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(input.GetKey(Key::kEscape));
    // The frame lets the destruction take effect before the next round makes its own watcher.
    scene->Destroy(&watcher->gameObject());
    Frames(1);
  }
}

TEST_F(InputKeysFocusTest, OtherKeysDoNotCountAsTheBackKey) {
  auto* watcher = scene->CreateObject("Watcher")->AddComponent<KeyWatcher>(&input, Key::kEscape);
  Frames(1);
  input.InjectKey(Key::kReturn);
  input.InjectKey('a');
  Frames(1);
  EXPECT_EQ(watcher->downByFrame, (std::vector<bool>{false, false}));
}

TEST_F(InputKeysFocusTest, TextAndKeysGoToTheFocusedFieldUntilAPressElsewhere) {
  GameObject* canvas = scene->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->StretchToParent();
  GameObject* fieldObject = scene->CreateObject("Field", canvas);
  auto* rect = fieldObject->AddComponent<RectTransform>();
  // Centred on the canvas, the field reaches from -60 to 60 in height, so the press at 0 below
  // hits it and the one at 700 misses.
  rect->sizeDelta = {600, 120};
  fieldObject->AddComponent<Graphic>();
  auto* field = fieldObject->AddComponent<Field>();

  input.InjectText("lost");  // nobody has the focus: dropped
  Frames(1);
  TextInputFocus::Set(field);
  // The text has to be split over several events, and the accented letter takes two bytes; the
  // pieces must join up again with no byte lost.
  input.InjectText("h\xC3\xA9llo, this sentence is longer than one SDL text event");
  input.InjectKey(Key::kBackspace);
  Frames(1);
  EXPECT_EQ(field->text, "h\xC3\xA9llo, this sentence is longer than one SDL text event");
  EXPECT_EQ(field->keys, std::vector<int>{Key::kBackspace});

  // A press on the field keeps the focus; a press elsewhere ends it.
  Vec2 onField = input.viewport().CanvasToScreen({0, 0});
  input.InjectPointerDown(onField);
  input.InjectPointerUp(onField);
  Frames(1);
  EXPECT_EQ(TextInputFocus::current(), field);
  Vec2 elsewhere = input.viewport().CanvasToScreen({0, 700});
  input.InjectPointerDown(elsewhere);
  input.InjectPointerUp(elsewhere);
  Frames(1);
  EXPECT_EQ(TextInputFocus::current(), nullptr);
  // The field is told once that it lost the focus, and text typed afterwards no longer reaches it.
  EXPECT_EQ(field->focusLost, 1);
  input.InjectText("more");
  Frames(1);
  EXPECT_EQ(field->text.find("more"), std::string::npos);
}

// A frame takes every event queued before it, however many, in order; what a
// handler queues meanwhile waits for the next frame.
TEST_F(InputKeysFocusTest, AFrameTakesWhatWasQueuedBeforeItAndNothingQueuedDuringIt) {
  // Queues new text from inside a handler, while the frame is still working through its events.
  struct Echo : Field {
    InputSystem* input = nullptr;
    void OnKeyDown(int key) override {
      Field::OnKeyDown(key);
      if (key == Key::kTab) input->InjectText("!");
    }
  };
  auto* field = scene->CreateObject("Field")->AddComponent<Echo>();
  field->input = &input;
  TextInputFocus::Set(field);
  std::string typed;
  for (int i = 0; i < 50; ++i) {
    const std::string letter(1, static_cast<char>('a' + i % 26));
    input.InjectText(letter);
    typed += letter;
    // The Tab sits after 21 letters with 29 still to come. If the frame also took events queued
    // during it, the "!" would already be in the text after the first frame.
    if (i == 20) input.InjectKey(Key::kTab);
  }
  Frames(1);
  EXPECT_EQ(field->text, typed);
  EXPECT_EQ(field->keys, std::vector<int>{Key::kTab});
  Frames(1);
  EXPECT_EQ(field->text, typed + "!");
}

TEST_F(InputKeysFocusTest, FocusLossAndReturnPauseOnceEach) {
  auto* recorder = scene->CreateObject("Recorder")->AddComponent<PauseRecorder>();
  Frames(1);
  input.InjectFocus(false);
  // The second frame would show a pause that is repeated for as long as the focus is away.
  Frames(2);
  EXPECT_EQ(recorder->calls, std::vector<bool>{true});
  EXPECT_TRUE(input.applicationPaused());
  input.InjectFocus(true);
  Frames(2);
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
}

TEST_F(InputKeysFocusTest, PhoneBackgroundPlusFocusLossIsOnePause) {
  auto* recorder = scene->CreateObject("Recorder")->AddComponent<PauseRecorder>();
  Frames(1);
  // The background event is acted on as it is raised, before any frame runs.
  input.InjectBackground(true);
  EXPECT_EQ(recorder->calls, std::vector<bool>{true});
  // The application is already paused by the background event, so this loss must add no second
  // call.
  input.InjectFocus(false);
  Frames(1);
  input.InjectBackground(false);
  input.InjectFocus(true);
  // Both returns are queued before this frame, and together they give a single false.
  Frames(1);
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
}

TEST_F(InputKeysFocusTest, GoingAwayEndsAHeldDrag) {
  class Pad : public Behaviour, public IDragHandler, public IEndDragHandler {
   public:
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    int drags = 0;
    int ends = 0;
  };
  GameObject* canvas = scene->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->StretchToParent();
  GameObject* padObject = scene->CreateObject("Pad", canvas);
  // The pad fills the whole canvas, so the raw pixel positions below hit it without conversion.
  padObject->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
  padObject->AddComponent<Graphic>();
  auto* pad = padObject->AddComponent<Pad>();
  input.InjectPointerDown({100, 100});
  // A move of 100 pixels is enough to begin a drag, and the same frame already delivers the first
  // OnDrag.
  input.InjectPointerMove({100, 200});
  Frames(1);
  ASSERT_EQ(pad->drags, 1);
  input.InjectFocus(false);
  Frames(1);
  // The drag ends through the loss of focus alone, since no release has been sent yet.
  EXPECT_EQ(pad->ends, 1);
  EXPECT_FALSE(input.pointerDown());
  // The finger's late release belongs to no gesture.
  input.InjectPointerUp({100, 200});
  Frames(1);
  // Still one: the pointer was already up when the release came, so the drag is not ended twice.
  EXPECT_EQ(pad->ends, 1);
}

}  // namespace
}  // namespace engine
