// Pointer routing through the real SDL event queue: hit testing by draw
// order, handlers up the parent chain, clicks versus drags, one pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/input/input_system.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/rect_mask.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Writes every pointer event it receives as "<name>:<event>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // All recorders of a test write to one log, which makes the order of events between elements
  // comparable too.
  Recorder(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData& e) override {
    Add("drag");
    // A copy, so that a test can read the positions after the frame is over.
    lastDrag = e;
  }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  PointerEventData lastDrag;

 private:
  void Add(const char* what) { log_->push_back(name_ + ":" + what); }
  Log* log_;
  std::string name_;
};

// A button: presses and clicks, no drags.
class ClickOnly : public Behaviour,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
 public:
  // Has no drag handlers, so a drag that starts on it is offered to its parents instead.
  ClickOnly(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPointerDown(PointerEventData&) override { log_->push_back(name_ + ":down"); }
  void OnPointerUp(PointerEventData&) override { log_->push_back(name_ + ":up"); }
  void OnPointerClick(PointerEventData&) override { log_->push_back(name_ + ":click"); }

 private:
  Log* log_;
  std::string name_;
};

// Every case runs twice: hit testing by the input system's own walk (no
// renderer, as in headless logic runs) and by the renderer's draw list.
class InputPointerTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine.AddSystem(&input);
    // 540 x 960 pixels: half the canvas, no letterbox; canvas (0, 0) is the
    // pixel (270, 480).
    if (GetParam()) {
      renderer = std::make_unique<Renderer>();  // headless, 540 x 960
      // A fatal failure in SetUp keeps the test body from running without a working renderer.
      ASSERT_TRUE(renderer->ok()) << renderer->error();
      engine.AddSystem(renderer.get());
    } else {
      input.SetViewport(Viewport::Fit(540, 960));
    }
    engine.scenes.Register("Test", [](Scene&) {});
    engine.scenes.LoadScene(0);
    scene = engine.scenes.activeScene();
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->StretchToParent();
  }
  void TearDown() override {
    // Both systems are destroyed before the engine, as they are declared after it, so they are
    // taken out while they still exist.
    engine.RemoveSystem(&input);
    if (renderer) engine.RemoveSystem(renderer.get());
  }

  // A canvas element of `size` centred on the canvas point `center`.
  GameObject* Element(const std::string& name, GameObject* parent, Vec2 center, Vec2 size,
                      bool graphic = true) {
    GameObject* o = scene->CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchoredPosition = center;
    rect->sizeDelta = size;
    // Without a Graphic the element is only a container: it is not hit itself but can receive what
    // its children pass up.
    if (graphic) o->AddComponent<Graphic>();
    return o;
  }
  Recorder* Record(GameObject* o) { return o->AddComponent<Recorder>(&log, o->name()); }
  // Turns a canvas point into window pixels. With the 540 x 960 viewport, a canvas x of 400
  // becomes 270 + 200 = 470.
  Vec2 Px(Vec2 canvasPoint) const { return input.viewport().CanvasToScreen(canvasPoint); }
  void Frame() { RunHeadlessFrames(engine, 1); }

  Engine engine;
  InputSystem input{engine};
  std::unique_ptr<Renderer> renderer;
  Scene* scene = nullptr;
  GameObject* canvas = nullptr;
  Log log;
};

TEST_P(InputPointerTest, PressGoesToTheTopMostTargetUnderThePointer) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture and get all they change through the
    // parameters.
    void (*changeTop)(GameObject* top, Scene& scene);
    const char* expected;
  };
  const Case cases[] = {
      {"later sibling draws on top", [](GameObject*, Scene&) {}, "Top:down"},
      {"top not a raycast target",
       [](GameObject* top, Scene&) { top->GetComponent<Graphic>()->raycastTarget = false; },
       "Bottom:down"},
      {"top hidden", [](GameObject* top, Scene&) { top->SetActive(false); }, "Bottom:down"},
      {"top graphic disabled",
       [](GameObject* top, Scene&) { top->GetComponent<Graphic>()->SetEnabled(false); },
       "Bottom:down"},
      {"top clipped by a mask that misses the point",
       [](GameObject* top, Scene& scene) {
         // The mask covers x from 350 to 450. Moving the top by -400 inside it puts the top back
         // around x = 0, so its rectangle still holds the pressed point and only the clipping can
         // rule it out.
         GameObject* mask = scene.CreateObject("Mask", top->parent());
         auto* rect = mask->AddComponent<RectTransform>();
         rect->anchoredPosition = {400, 0};
         rect->sizeDelta = {100, 100};
         mask->AddComponent<RectMask>();
         top->SetParent(mask, false);
         top->GetComponent<RectTransform>()->anchoredPosition = {-400, 0};
       },
       "Bottom:down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* root = Element("Root", canvas, {0, 0}, {1080, 1920}, false);
    Record(Element("Bottom", root, {0, 0}, {400, 400}));
    // Bottom spans -200 to 200 and Top -150 to 250 on both axes, so the press at (60, 60) lies in
    // both and only the draw order decides.
    GameObject* top = Element("Top", root, {50, 50}, {400, 400});
    Record(top);
    c.changeTop(top, *scene);
    log.clear();
    input.InjectPointerDown(Px({60, 60}));
    Frame();
    EXPECT_EQ(log, Log{c.expected});
    // The release is handled before the next case, which would otherwise start with the pointer
    // still down. The line it logs is wiped by the clear at the top of the loop.
    input.InjectPointerUp(Px({60, 60}));
    scene->Destroy(root);
    Frame();
  }
}

TEST_P(InputPointerTest, HigherSortingOrderCanvasWinsOverLaterCanvas) {
  GameObject* front = scene->CreateObject("FrontCanvas");
  front->AddComponent<Canvas>()->sortingOrder = 5;
  front->AddComponent<RectTransform>()->StretchToParent();
  Record(Element("Front", front, {0, 0}, {200, 200}));
  // Made later and later in the hierarchy, but on a lower sorting order.
  Record(Element("Back", canvas, {0, 0}, {200, 200}));
  // By hierarchy order alone, Back would now be the one in front.
  canvas->transform().SetAsLastSibling();
  input.InjectPointerDown(Px({0, 0}));
  Frame();
  EXPECT_EQ(log, Log{"Front:down"});
}

TEST_P(InputPointerTest, ParentWithTheHandlerReceivesThePressOnItsChildImage) {
  GameObject* button = Element("Button", canvas, {0, 0}, {300, 100}, false);
  Record(button);
  // The press hits this picture and then climbs to the first parent that handles it.
  Element("Icon", button, {0, 0}, {80, 80});  // only a picture, no handler
  input.InjectPointerDown(Px({10, 10}));
  // Two canvas units are one pixel here, too little for a drag, so the click still comes.
  input.InjectPointerUp(Px({12, 10}));
  Frame();
  EXPECT_EQ(log, (Log{"Button:down", "Button:up", "Button:click"}));
}

TEST_P(InputPointerTest, PressOnEmptyCanvasReachesNoOne) {
  // Covers x from 375 to 425 and y from 775 to 825, far from the press at the centre.
  Record(Element("Far", canvas, {400, 800}, {50, 50}));
  input.InjectPointerDown(Px({0, 0}));
  input.InjectPointerUp(Px({0, 0}));
  Frame();
  EXPECT_TRUE(log.empty());
}

TEST_P(InputPointerTest, DragStaysWithTheElementItBeganOnWhenThePointerLeavesIt) {
  Recorder* pad = Record(Element("Pad", canvas, {0, -600}, {400, 400}));
  Record(Element("Other", canvas, {0, 400}, {400, 400}));
  input.InjectPointerDown(Px({0, -600}));
  Frame();
  EXPECT_TRUE(input.pointerDown());
  // The pad ends at y = -400, so this point is outside it, and the drag must go on all the same.
  input.InjectPointerMove(Px({0, -300}));  // out of the pad
  Frame();
  input.InjectPointerMove(Px({0, 400}));  // over the other element
  Frame();
  EXPECT_TRUE(input.dragging());
  EXPECT_NEAR(input.pointerPosition().y, Px({0, 400}).y, 1e-3);
  EXPECT_NEAR(pad->lastDrag.canvasPosition.y, 400, 1e-2);
  // The delta counts from the previous move, -300 to 400, and not from the press, which would give
  // 1000.
  EXPECT_NEAR(pad->lastDrag.canvasDelta.y, 700, 1e-2);
  input.InjectPointerUp(Px({0, 400}));
  Frame();
  EXPECT_FALSE(input.pointerDown());
  // The first move gives both begin and drag. On release, up comes before end, a drag gives no
  // click, and Other hears nothing although the pointer is over it.
  EXPECT_EQ(log, (Log{"Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up", "Pad:end"}));
}

TEST_P(InputPointerTest, MovementUnderTheThresholdIsAClickOverItADragWithoutClick) {
  struct Case {
    float movePixels;
    Log expected;
  };
  // The distances are in pixels and lie on either side of the threshold. Even 40 pixels, 80 canvas
  // units, stay inside the 600-wide pad, so the missing click is due to the drag and not to
  // leaving the element.
  const Case cases[] = {
      {2, {"Pad:down", "Pad:up", "Pad:click"}},
      {40, {"Pad:down", "Pad:begin", "Pad:drag", "Pad:up", "Pad:end"}},
  };
  Record(Element("Pad", canvas, {0, 0}, {600, 600}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movePixels);
    log.clear();
    Vec2 start = Px({0, 0});
    input.InjectPointerDown(start);
    input.InjectPointerMove(start + Vec2{c.movePixels, 0});
    input.InjectPointerUp(start + Vec2{c.movePixels, 0});
    // Press, move and release are all queued for this one frame and must still be handled one
    // after the other.
    Frame();
    EXPECT_EQ(log, c.expected);
  }
}

// Neither element takes drags, so the click can only be missing because the release is over B. The
// up still goes to A, which had the press.
TEST_P(InputPointerTest, ReleaseOverAnotherElementIsNoClick) {
  Element("A", canvas, {-300, 0}, {200, 200})->AddComponent<ClickOnly>(&log, "A");
  Element("B", canvas, {300, 0}, {200, 200})->AddComponent<ClickOnly>(&log, "B");
  input.InjectPointerDown(Px({-300, 0}));
  input.InjectPointerMove(Px({300, 0}));
  input.InjectPointerUp(Px({300, 0}));
  Frame();
  EXPECT_EQ(log, (Log{"A:down", "A:up"}));
}

TEST_P(InputPointerTest, ButtonInsideADraggableListReleasesWhenTheDragBegins) {
  GameObject* list = Element("List", canvas, {0, 0}, {800, 800});
  Record(list);
  Element("Button", list, {0, 0}, {200, 200})->AddComponent<ClickOnly>(&log, "Button");
  input.InjectPointerDown(Px({0, 0}));
  // 100 canvas units are 50 pixels, enough for a drag. The button cannot take it, so the list
  // does.
  input.InjectPointerMove(Px({0, 100}));
  input.InjectPointerUp(Px({0, 100}));
  Frame();
  // The button gets its up as the drag begins, before the list's begin, and no click follows. The
  // list never had the press, so the real release brings it only the end.
  EXPECT_EQ(log, (Log{"Button:down", "Button:up", "List:begin", "List:drag", "List:end"}));
}

// A device reports a touch twice (as a finger and as a synthetic mouse), and
// a mouse may come back as a synthetic touch; the game hears each gesture once.
TEST_P(InputPointerTest, ATapIsNeverDeliveredAsBothTouchAndMouse) {
  Record(Element("Button", canvas, {0, 0}, {300, 300}));
  Vec2 p = Px({0, 0});
  // The event is taken by value because SDL wants a pointer to one it can read; a return of 1
  // means that it was queued.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  auto mouse = [&](uint32_t type, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    // SDL_TOUCH_MOUSEID in this field marks a mouse event made from a touch; another value here
    // stands for a real mouse.
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    push(e);
  };
  auto finger = [&](uint32_t type, SDL_TouchID touch) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    // SDL gives finger positions as fractions of the window, so pixel 270 of 540 becomes 0.5.
    e.tfinger.x = p.x / 540.0f;
    e.tfinger.y = p.y / 960.0f;
    push(e);
  };
  const Log once{"Button:down", "Button:up", "Button:click"};

  // A finger tap with the mouse events SDL synthesises from it (it sends
  // them just before each finger event).
  mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID);
  input.InjectPointerDown(p);
  mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID);
  input.InjectPointerUp(p);
  Frame();
  EXPECT_EQ(log, once);

  // A mouse click with the touches SDL synthesises from it.
  log.clear();
  mouse(SDL_MOUSEBUTTONDOWN, 0);
  // The touch carries SDL_MOUSE_TOUCHID and has to be dropped, as the mouse event before it
  // already pressed the button.
  finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID);
  mouse(SDL_MOUSEBUTTONUP, 0);
  finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID);
  Frame();
  EXPECT_EQ(log, once);

  // The mouse pressed while a finger is down is not a second pointer.
  log.clear();
  input.InjectPointerDown(p);
  mouse(SDL_MOUSEBUTTONDOWN, 0);
  // This release must not end the finger's gesture; the button would then get its up from the
  // wrong pointer.
  mouse(SDL_MOUSEBUTTONUP, 0);
  input.InjectPointerUp(p);
  Frame();
  EXPECT_EQ(log, once);
}

TEST_P(InputPointerTest, LetterboxedWindowMapsPixelsOntoTheCanvas) {
  // A square window: the canvas sits in the middle with bars left and right.
  input.SetViewport(Viewport::Fit(1000, 1000));
  Record(Element("Corner", canvas, {480, 900}, {100, 100}));
  Vec2 p = input.viewport().CanvasToScreen({480, 900});
  EXPECT_GT(p.x, 700.0f);  // well right of the centre, inside the bars
  input.InjectPointerDown(p);
  input.InjectPointerUp(p);
  Frame();
  EXPECT_EQ(log, (Log{"Corner:down", "Corner:up", "Corner:click"}));
  // The way back from pixels must undo the scale and the bars; the tolerance allows for float
  // rounding.
  EXPECT_NEAR(input.pointerCanvasPosition().x, 480, 0.05);
  EXPECT_NEAR(input.pointerCanvasPosition().y, 900, 0.05);
}

TEST_P(InputPointerTest, ElementDestroyedMidDragHearsNothingMore) {
  GameObject* pad = Element("Pad", canvas, {0, 0}, {400, 400});
  Record(pad);
  input.InjectPointerDown(Px({0, 0}));
  input.InjectPointerMove(Px({0, 50}));
  // The drag is under way by the end of this frame, so the pad is destroyed while it holds the
  // pointer.
  Frame();
  scene->Destroy(pad);
  Frame();  // gone at the end of this frame
  input.InjectPointerMove(Px({0, 80}));
  input.InjectPointerUp(Px({0, 80}));
  Frame();
  // No up and no end: the remaining events have no receiver and must not reach the destroyed pad.
  EXPECT_EQ(log, (Log{"Pad:down", "Pad:begin", "Pad:drag"}));
  // The input system still takes the release itself, so the pointer does not stay down.
  EXPECT_FALSE(input.pointerDown());
}

// Bool() yields false and true; the lambda turns them into readable suffixes for the test names,
// OwnWalk and Renderer.
INSTANTIATE_TEST_SUITE_P(HitTesting, InputPointerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Renderer" : "OwnWalk"; });

}  // namespace
}  // namespace engine
