// Buttons, toggles, input fields and scroll views, driven through the same
// handler calls the input system makes.
#include "engine/key_codes.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/input_field.h"
#include "engine/render/rect_mask.h"
#include "engine/render/scroll_view.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Checks buttons, toggles, input fields and scroll views by calling their pointer handlers
// directly, so no hit test decides who gets an event and the widget itself has to refuse what it
// should not accept. The base fixture builds events and whole clicks; the two fixtures derived
// from it load an input field or a scroll view in SetUp and keep pointers into that scene. Typed
// text goes through the shared TextInputFocus, which hands it to whichever field holds the focus.
// Where a result is worked out during a frame, such as a label's text, a glide or a drawn pixel,
// the test runs Frames first and looks afterwards.
class WidgetsTest : public render_test::RenderFixture {
 protected:
  // Fills in the same point twice, in canvas units and in screen pixels, so a handler sees a
  // consistent event whichever of the two it reads.
  PointerEventData At(Vec2 canvas) {
    PointerEventData e;
    e.canvasPosition = canvas;
    e.position = renderer->viewport().CanvasToScreen(canvas);
    return e;
  }
  // The widget is passed twice because the press and the click belong to two separate interfaces;
  // callers give the same object for both. The click is sent even when the widget is not
  // interactable, so the refusal under test has to come from the widget.
  void Click(Selectable& s, IPointerClickHandler& h) {
    PointerEventData e = At({0, 0});
    s.OnPointerDown(e);
    s.OnPointerUp(e);
    h.OnPointerClick(e);
  }
};

// Covers both ways to fire a button, a pointer click and Press(). Each blocked attempt must leave
// the list at its two entries; the final Press() adds a single 1, because listener 2 was removed
// in between.
TEST_F(WidgetsTest, ButtonCallsListenersOnlyWhileInteractableAndActive) {
  Button* button = nullptr;
  Image* face = nullptr;
  Load([&](Scene& s) {
    GameObject* o = MakeElement(s, MakeCanvas(s), {0, 0}, {300, 120}, "Play");
    face = o->AddComponent<Image>();
    face->color = Color::Hex(0x30c050);
    button = o->AddComponent<Button>();
  });
  std::vector<int> calls;
  button->onClick.AddListener([&] { calls.push_back(1); });
  int second = button->onClick.AddListener([&] { calls.push_back(2); });
  Click(*button, *button);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  button->onClick.RemoveListener(second);
  button->interactable = false;
  Click(*button, *button);
  button->Press();
  EXPECT_EQ(calls.size(), 2u);

  button->interactable = true;
  button->gameObject().SetActive(false);
  button->Press();
  EXPECT_EQ(calls.size(), 2u);
  button->gameObject().SetActive(true);
  button->Press();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));

  // A listener that removes itself while the click runs does not upset it.
  int once = 0;
  int token = 0;
  // The token is captured by reference because AddListener returns it only after the lambda has
  // been built. By the first Press() it holds the real value, so the listener can remove itself,
  // and the second Press() must not find it.
  token = button->onClick.AddListener([&] {
    ++once;
    button->onClick.RemoveListener(token);
  });
  button->Press();
  button->Press();
  EXPECT_EQ(once, 1);
}

// The state colour lives in stateTint, apart from the image's own color, so the green set here
// must survive the pressed, normal and disabled states.
TEST_F(WidgetsTest, ButtonTintsItsGraphicWithoutTouchingItsColour) {
  Button* button = nullptr;
  Image* face = nullptr;
  Load([&](Scene& s) {
    GameObject* o = MakeElement(s, MakeCanvas(s), {0, 0}, {300, 120});
    face = o->AddComponent<Image>();
    face->color = Color::Hex(0x30c050);
    button = o->AddComponent<Button>();
  });
  PointerEventData e = At({0, 0});
  button->OnPointerDown(e);
  EXPECT_EQ(face->stateTint, button->pressedColor);
  button->OnPointerUp(e);
  EXPECT_EQ(face->stateTint, button->normalColor);
  button->interactable = false;
  // Pressing and releasing are checked with no frame in between, but interactable is a plain
  // field, so a frame runs before the disabled tint is expected.
  Frames(1);
  EXPECT_EQ(face->stateTint, button->disabledColor);
  EXPECT_EQ(face->color, Color::Hex(0x30c050));
  // A disabled button does not look pressed either.
  button->OnPointerDown(e);
  EXPECT_FALSE(button->pressed());
}

// Five changes are attempted after the initial on state, and two are heard: the click gives false
// and SetIsOn(true) gives true. Setting the same value, setting without notify and clicking while
// disabled stay silent. The checkmark follows the state even when no listener is told.
TEST_F(WidgetsTest, ToggleFlipsAndReportsOnlyChanges) {
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  Load([&](Scene& s) {
    GameObject* o = MakeElement(s, MakeCanvas(s), {0, 0}, {80, 80}, "Music");
    o->AddComponent<Image>();
    check = MakeElement(s, o, {0, 0}, {60, 60}, "Checkmark")->AddComponent<Image>();
    toggle = o->AddComponent<Toggle>();
    toggle->graphic = check;
  });
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  EXPECT_TRUE(toggle->isOn());
  Click(*toggle, *toggle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  toggle->SetIsOn(false);  // no change, no call
  toggle->SetIsOn(true);
  EXPECT_TRUE(check->enabled());
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check->enabled());
  toggle->interactable = false;
  Click(*toggle, *toggle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

class InputFieldTest : public WidgetsTest {
 protected:
  // Builds a field with a label for the typed text and a placeholder on top of it. The listeners
  // are added after Load because that is when field points at a component.
  void SetUp() override {
    Load([&](Scene& s) {
      GameObject* o = MakeElement(s, MakeCanvas(s), {0, 0}, {600, 100}, "Password");
      o->AddComponent<Image>();
      label = MakeElement(s, o, {0, 0}, {580, 90}, "Text")->AddComponent<Text>();
      placeholder = MakeElement(s, o, {0, 0}, {580, 90}, "Placeholder")->AddComponent<Text>();
      placeholder->text = "Password";
      field = o->AddComponent<InputField>();
      field->textComponent = label;
      field->placeholder = placeholder;
    });
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  }
  // The focus is static and outlives the scene, so it is cleared here; otherwise the next test
  // would start with a field from this one still focused.
  void TearDown() override { TextInputFocus::Set(nullptr); }
  // Returns the label's text without the caret. A frame has to run first so the label catches up
  // with the field. The caret is stripped only if present, so a typed text that itself ends in '|'
  // cannot be checked with this helper.
  std::string Shown() {
    Frames(1);
    std::string t = label->text;
    if (!t.empty() && t.back() == '|') t.pop_back();  // the caret
    return t;
  }

  InputField* field = nullptr;
  Text* label = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> changes, ended;
};

// Counts characters, not bytes: "päss" is five bytes but four characters, so four bullets of three
// bytes each are expected. Every accepted delivery or deletion reports one change, which gives
// five entries, while the text sent before the focus leaves no trace.
TEST_F(InputFieldTest, PasswordShowsBulletsAndTypingNeedsFocus) {
  field->contentType = InputField::ContentType::kPassword;
  TextInputFocus::DeliverText("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  Frames(1);
  EXPECT_TRUE(placeholder->enabled());

  PointerEventData e = At({0, 0});
  field->OnPointerClick(e);
  ASSERT_TRUE(field->isFocused());
  TextInputFocus::DeliverText("pä");
  TextInputFocus::DeliverText("ss");
  EXPECT_EQ(field->text(), "päss");
  EXPECT_EQ(Shown(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
  EXPECT_FALSE(placeholder->enabled());
  // The secret never reaches the label.
  EXPECT_EQ(label->text.find("p"), std::string::npos);

  TextInputFocus::DeliverKeyDown(Key::kBackspace);
  TextInputFocus::DeliverKeyDown(Key::kBackspace);
  TextInputFocus::DeliverKeyDown(Key::kBackspace);  // removes the two-byte ä whole
  EXPECT_EQ(field->text(), "p");
  TextInputFocus::DeliverKeyDown(Key::kReturn);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"p"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"pä", "päss", "päs", "pä", "p"}));
}

// Each row types its pieces in order into an emptied field; a limit of 0 means no limit. For the
// PIN row, "2a" loses its letter and "5" comes after the fourth digit, leaving "1234". For the
// integer row a minus counts only at the start, so "-1", "-2", "x3" become "-123".
TEST_F(InputFieldTest, CharacterLimitAndContentTypeFilterEveryWayIn) {
  struct Case {
    InputField::ContentType type;
    int limit;
    std::vector<std::string> typed;
    std::string expected;
  };
  const Case cases[] = {
      {InputField::ContentType::kStandard, 5, {"abc", "defg"}, "abcde"},
      {InputField::ContentType::kStandard, 3, {"ééé", "é"}, "ééé"},  // characters, not bytes
      {InputField::ContentType::kStandard, 0, {"a\nb\tc"}, "abc"},   // one line
      {InputField::ContentType::kPin, 4, {"1", "2a", "3", "4", "5"}, "1234"},
      {InputField::ContentType::kIntegerNumber, 0, {"-1", "-2", "x3"}, "-123"},
  };
  for (const Case& c : cases) {
    // The field is reused for all rows, so the previous row's text has to go before the new type
    // and limit apply, or it would use up part of the limit.
    field->SetTextWithoutNotify("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->ActivateInputField();
    for (const std::string& t : c.typed) TextInputFocus::DeliverText(t);
    EXPECT_EQ(field->text(), c.expected) << c.expected;
  }
  field->characterLimit = 4;
  field->contentType = InputField::ContentType::kStandard;
  // Text set from code obeys the same limit as typing: the first four characters of the string are
  // "<b>t".
  field->SetText("<b>too long</b>");
  EXPECT_EQ(field->text(), "<b>t");
  EXPECT_EQ(Shown(), "<b>t");
  EXPECT_FALSE(label->richText);  // typed tags are shown, never interpreted
}

TEST_F(InputFieldTest, FocusMovesAndDisablingEndsTheEdit) {
  InputField* other = nullptr;
  // The second field sits on the canvas object itself and has no label. Its listeners are not
  // recorded, so ended holds only what the first field reports.
  other = field->gameObject().parent()->AddComponent<InputField>();
  field->ActivateInputField();
  TextInputFocus::DeliverText("a");
  other->ActivateInputField();
  EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
  TextInputFocus::DeliverText("b");
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(other->text(), "b");

  // Focusing again and deactivating the object must report the end of an edit once more, although
  // the text is still "a". That is why the list then holds "a" twice.
  field->ActivateInputField();
  field->gameObject().SetActive(false);
  EXPECT_EQ(TextInputFocus::current(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"a", "a"}));
  field->interactable = false;
  field->gameObject().SetActive(true);
  field->ActivateInputField();
  EXPECT_FALSE(field->isFocused());
}

class ScrollViewTest : public WidgetsTest {
 protected:
  // Anchoring the content and its pivot to the left middle makes its left edge coincide with the
  // view's at offset 0, so position 0 is the start of the row.
  void SetUp() override {
    Load([&](Scene& s) {
      // A 500 x 200 viewport over a row of five 300-unit items (1500 wide).
      GameObject* view = MakeElement(s, MakeCanvas(s), {0, 0}, {500, 200}, "Scroll");
      view->AddComponent<Image>();
      GameObject* c = MakeElement(s, view, {0, 0}, {1500, 200}, "Content");
      auto* crt = c->GetComponent<RectTransform>();
      crt->anchorMin = crt->anchorMax = {0, 0.5f};
      crt->pivot = {0, 0.5f};
      for (int i = 0; i < 5; ++i) {
        // Offsets count from the content's centre, hence the -750: the items sit at -600, -300, 0,
        // 300 and 600, each 280 wide with a gap of 20.
        MakeElement(s, c, {150.0f + 300 * i - 750, 0}, {280, 180})->AddComponent<Image>();
      }
      scroll = view->AddComponent<ScrollView>();
      scroll->content = crt;
      scroll->vertical = false;
      content = crt;
    });
    viewRect = scroll->gameObject().GetComponent<RectTransform>()->WorldRect();
  }
  // Moves the pointer in equal steps with one frame after each, so the scroll view sees motion
  // over time and can derive a velocity. Dragging 300 units in 10 steps moves 30 units per frame.
  // Only canvasPosition advances; position keeps the pixel of the press.
  void Drag(Vec2 from, Vec2 to, int steps) {
    PointerEventData e = At(from);
    scroll->OnPointerDown(e);
    scroll->OnBeginDrag(e);
    for (int i = 1; i <= steps; ++i) {
      e.canvasPosition = from + (to - from) * (static_cast<float>(i) / steps);
      scroll->OnDrag(e);
      Frames(1);
    }
    scroll->OnEndDrag(e);
  }
  ScrollView* scroll = nullptr;
  RectTransform* content = nullptr;
  Rect viewRect;
};

TEST_F(ScrollViewTest, NormalizedPositionIsClampedAndMapsToTheEnds) {
  // The setup adds no mask, so finding one shows that the scroll view brings its own.
  EXPECT_NE(scroll->gameObject().GetComponent<RectMask>(), nullptr);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  struct Case {
    float set, reads, contentMinX;
  };
  // 1000 units hidden: position p puts the content's left edge at -250 - p * 1000.
  const Case cases[] = {{0.5f, 0.5f, -750}, {1, 1, -1250}, {1.5f, 1, -1250}, {-3, 0, -250}};
  // The order of the rows matters: the last one asks for -3 and is clamped to 0, which is the
  // position expected again after the idle frames.
  for (const Case& c : cases) {
    scroll->SetHorizontalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.reads, 1e-4f) << c.set;
    EXPECT_NEAR(content->WorldRect().x, c.contentMinX, 1e-2f) << c.set;
  }
  // Settled inside its bounds, nothing moves by itself.
  Frames(30);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollViewTest, ElasticContentStretchesLessThanTheDragAndSpringsBack) {
  // Dragging right at the left end pulls the content past its edge.
  Drag({0, 0}, {300, 0}, 10);
  float beyond = content->WorldRect().x - viewRect.x;
  EXPECT_GT(beyond, 20);
  EXPECT_LT(beyond, 300);
  // The sign is opposite to the shift: content pulled to the right of its edge reports a negative
  // x.
  EXPECT_LT(scroll->OutOfBounds().x, 0);
  // Released, it returns within a few elasticity times and stays there.
  Frames(60);
  EXPECT_NEAR(content->WorldRect().x, viewRect.x, 0.5f);
  // Compared with exactly 0, so the spring has to come to a full stop and not merely slow down.
  EXPECT_EQ(scroll->velocity().x, 0);
}

TEST_F(ScrollViewTest, InertiaGlidesOnAndStops) {
  // Starting in the middle leaves 500 hidden units on either side, so the 150-unit drag ends well
  // inside the bounds and the motion that follows is inertia, not the spring.
  scroll->SetHorizontalNormalizedPosition(0.5f);
  Drag({0, 0}, {-150, 0}, 5);
  float released = content->WorldRect().x;
  EXPECT_LT(scroll->velocity().x, -100);
  Frames(10);
  EXPECT_LT(content->WorldRect().x, released);  // kept moving left
  Frames(600);
  EXPECT_EQ(scroll->velocity().x, 0);
  // The glide may run as far as the end of the row, but it must not come to rest beyond it; the
  // margin allows for rounding.
  EXPECT_LE(scroll->horizontalNormalizedPosition(), 1.0001f);
}

TEST_F(ScrollViewTest, ClampedContentNeverLeavesItsBounds) {
  scroll->movementType = ScrollView::MovementType::kClamped;
  Drag({0, 0}, {400, 0}, 4);
  EXPECT_NEAR(content->WorldRect().x, viewRect.x, 1e-3f);
  // Only 1000 units are hidden, so a drag of 5000 has to stop at position 1, and the frames after
  // it must not carry the content further.
  Drag({0, 0}, {-5000, 0}, 4);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
  Frames(30);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollViewTest, ViewportClipsTheItemsOutsideIt) {
  // One pixel is two canvas units here, with the origin at pixel (270, 480). Pixel x 420 is canvas
  // x 300, 50 units past the view's right edge, where the item centred at 200 would show if it
  // were not clipped. Pixel x 170 is canvas x -200, inside the first item, so it must be white.
  Frames(1);
  // Item 2 spans canvas x 350..630: outside the 500-wide view (x -250..250).
  EXPECT_TRUE(render_test::Near(Pixel(270 + 150, 480), 0x20, 0x20, 0x20));
  EXPECT_TRUE(render_test::Near(Pixel(270 - 100, 480), 255, 255, 255));
}

}  // namespace
