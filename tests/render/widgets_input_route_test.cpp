// The widgets reached through the real input system: injected touches and
// typing take the route of a finger and a keyboard, hit-tested in the
// renderer's draw order.
#include "engine/input/input_system.h"
#include "engine/key_codes.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "render_fixture.h"

using namespace engine;

namespace {

class WidgetsInputRouteTest : public render_test::RenderFixture {
 protected:
  WidgetsInputRouteTest() : input(eng()) {
    // Input first, as in the game: events, then the rest of the frame.
    eng().RemoveSystem(renderer.get());
    eng().AddSystem(&input);
    eng().AddSystem(renderer.get());
  }
  ~WidgetsInputRouteTest() override {
    TextInputFocus::Set(nullptr);
    eng().scenes.UnloadActive();
    eng().RemoveSystem(&input);
  }
  void Tap(Vec2 canvas) {
    Vec2 px = renderer->viewport().CanvasToScreen(canvas);
    input.InjectPointerDown(px);
    Frames(1);
    input.InjectPointerUp(px);
    Frames(1);
  }
  InputSystem input;
};

TEST_F(WidgetsInputRouteTest, TapsReachTheTopMostButtonAndTypingTheFocusedField) {
  Button *under = nullptr, *over = nullptr;
  InputField* field = nullptr;
  Load([&](Scene& s) {
    GameObject* canvas = MakeCanvas(s);
    GameObject* a = MakeElement(s, canvas, {0, 400}, {400, 200}, "Under");
    a->AddComponent<Image>();
    under = a->AddComponent<Button>();
    // Drawn later (a later sibling), so it is the one on top.
    GameObject* b = MakeElement(s, canvas, {100, 400}, {200, 200}, "Over");
    b->AddComponent<Image>();
    over = b->AddComponent<Button>();
    GameObject* f = MakeElement(s, canvas, {0, -300}, {600, 100}, "Pin");
    f->AddComponent<Image>();
    field = f->AddComponent<InputField>();
    field->textComponent = MakeElement(s, f, {0, 0}, {580, 90})->AddComponent<Text>();
    field->contentType = InputField::ContentType::kPin;
    field->characterLimit = 4;
  });
  int underClicks = 0, overClicks = 0;
  under->onClick.AddListener([&] { ++underClicks; });
  over->onClick.AddListener([&] { ++overClicks; });

  Tap({150, 400});  // where both overlap
  Tap({-150, 400});
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(underClicks, 1);

  Tap({0, -300});
  ASSERT_TRUE(field->isFocused());
  input.InjectText("12a345");
  input.InjectKey(Key::kBackspace);
  Frames(1);
  EXPECT_EQ(field->text(), "123");
  // A press elsewhere ends the edit.
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  Tap({0, 800});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"123"}));
}

}  // namespace
