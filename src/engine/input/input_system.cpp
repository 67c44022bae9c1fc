#include "engine/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/input/canvas_raycast.h"
#include "engine/key_codes.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/render/text_input.h"

namespace engine {

static_assert(Key::kEscape == SDLK_ESCAPE && Key::kBackspace == SDLK_BACKSPACE &&
              Key::kReturn == SDLK_RETURN && Key::kTab == SDLK_TAB && Key::kDelete == SDLK_DELETE &&
              Key::kSpace == SDLK_SPACE);
static_assert(Key::kLeft == SDLK_LEFT && Key::kRight == SDLK_RIGHT && Key::kUp == SDLK_UP &&
              Key::kDown == SDLK_DOWN && Key::kHome == SDLK_HOME && Key::kEnd == SDLK_END);
static_assert(Key::kPhoneBack == SDLK_AC_BACK);

namespace {

// Touch device id for injected fingers; any id other than SDL's mouse one.
constexpr SDL_TouchID kInjectedTouchId = 0x4e42;

// Events taken off SDL's queue with one call.
constexpr int kEventBatch = 16;

// The nearest object from `from` up its parents with an enabled behaviour
// that implements H.
template <typename H>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    if (!o->activeInHierarchy() || o->destroyPending()) continue;
    for (const auto& b : o->behaviours()) {
      if (dynamic_cast<H*>(b.get()) && b->isActiveAndEnabled()) return o;
    }
  }
  return nullptr;
}

// Calls `call` on every enabled behaviour of `object` that implements H.
template <typename H, typename F>
void Deliver(GameObject* object, F call) {
  if (!object || !object->activeInHierarchy() || object->destroyPending()) return;
  // Collected first: a handler may add components to its own object. An
  // object has few handlers, so they fit a small buffer and a drag event
  // allocates nothing; more spill into a vector.
  // Each keeps the handler its cast found, so a delivery casts once.
  struct Target {
    Ref<Behaviour> behaviour;
    H* handler = nullptr;
  };
  constexpr size_t kInline = 8;
  std::array<Target, kInline> inlineTargets;
  std::vector<Target> spilled;
  size_t count = 0;
  for (const auto& b : object->behaviours()) {
    H* handler = dynamic_cast<H*>(b.get());
    if (!handler) continue;
    if (count < kInline) {
      inlineTargets[count] = {b.get(), handler};
    } else {
      spilled.push_back({b.get(), handler});
    }
    ++count;
  }
  for (size_t i = 0; i < count; ++i) {
    const Target& target = i < kInline ? inlineTargets[i] : spilled[i - kInline];
    Behaviour* b = target.behaviour.get();
    if (!b || !b->isActiveAndEnabled() || object->destroyPending()) continue;
    call(*target.handler);
  }
}

bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  // The phone's back key only reaches the game with this hint.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    Log::Error("input: cannot start the event queue: {}", SDL_GetError());
    return;
  }
  eventsStarted_ = true;
  // Start from a clean queue so nothing of an earlier run is replayed.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // The phone may give no time after its background events, so they are
  // acted on as they are raised rather than at the next frame.
  SDL_AddEventWatch(&InputSystem::EventWatch, this);
}

InputSystem::~InputSystem() {
  if (!eventsStarted_) return;
  SDL_DelEventWatch(&InputSystem::EventWatch, this);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void InputSystem::SetViewport(const Viewport& viewport) {
  viewport_ = viewport;
  explicitViewport_ = true;
}

void InputSystem::SetWindow(SDL_Window* window) {
  window_ = window;
  if (!explicitViewport_) FitToWindow();
}

void InputSystem::FitToWindow() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  if (w > 0 && h > 0) viewport_ = Viewport::Fit(w, h);
}

// --- application focus --------------------------------------------------------

int InputSystem::EventWatch(void* self, SDL_Event* event) {
  auto* input = static_cast<InputSystem*>(self);
  const bool enter = event->type == SDL_APP_WILLENTERBACKGROUND;
  if (enter || event->type == SDL_APP_DIDENTERFOREGROUND) {
    if (input->observer_) input->observer_->OnBackground(enter);
    input->SetApplicationPaused(enter);
  }
  return 1;
}

void InputSystem::SetApplicationPaused(bool paused) {
  // Focus loss and the background event both arrive when a phone leaves the
  // game: only the first change is passed on.
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  // A finger held while the game goes away never reports its release.
  if (paused && gesture_.active) cancelPending_ = true;
  Log::Debug("input: application {}", paused ? "paused" : "resumed");
  engine_.BroadcastApplicationPause(paused);
}

// --- injection ----------------------------------------------------------------

void InputSystem::PushFinger(uint32_t type, Vec2 screenPx) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.tfinger.touchId = kInjectedTouchId;
  e.tfinger.fingerId = 0;
  float w = static_cast<float>(std::max(viewport_.screenWidth, 1));
  float h = static_cast<float>(std::max(viewport_.screenHeight, 1));
  e.tfinger.x = screenPx.x / w;
  e.tfinger.y = screenPx.y / h;
  e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  Vec2 last = pointerPosition_;
  e.tfinger.dx = (screenPx.x - last.x) / w;
  e.tfinger.dy = (screenPx.y - last.y) / h;
  if (SDL_PushEvent(&e) < 0) Log::Error("input: cannot queue a touch: {}", SDL_GetError());
}

void InputSystem::InjectPointerDown(Vec2 screenPx) {
  PushFinger(SDL_FINGERDOWN, screenPx);
}
void InputSystem::InjectPointerMove(Vec2 screenPx) {
  PushFinger(SDL_FINGERMOTION, screenPx);
}
void InputSystem::InjectPointerUp(Vec2 screenPx) {
  PushFinger(SDL_FINGERUP, screenPx);
}

void InputSystem::InjectKey(int key) {
  for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = key == Key::kPhoneBack ? SDL_SCANCODE_AC_BACK : SDL_SCANCODE_UNKNOWN;
    if (SDL_PushEvent(&e) < 0) Log::Error("input: cannot queue a key: {}", SDL_GetError());
  }
}

void InputSystem::InjectText(std::string_view utf8) {
  // An SDL text event holds at most 31 bytes; split between characters.
  constexpr size_t kMax = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
  while (!utf8.empty()) {
    size_t n = std::min(utf8.size(), kMax);
    while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    if (n == 0) n = std::min(utf8.size(), kMax);
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8.data(), n);
    // SDL refuses it (0) while text input is switched off: nobody is typing.
    if (SDL_PushEvent(&e) < 0) Log::Error("input: cannot queue text: {}", SDL_GetError());
    utf8.remove_prefix(n);
  }
}

void InputSystem::InjectFocus(bool focused) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window_ ? SDL_GetWindowID(window_) : 0;
  e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  if (SDL_PushEvent(&e) < 0) Log::Error("input: cannot queue a focus change: {}", SDL_GetError());
}

void InputSystem::InjectBackground(bool background) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = background ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  if (SDL_PushEvent(&e) < 0) Log::Error("input: cannot queue an app event: {}", SDL_GetError());
}

// --- the frame's events -------------------------------------------------------

void InputSystem::FollowRenderer() {
  if (explicitViewport_) return;
  if (auto* renderer = engine_.GetSystem<Renderer>()) {
    viewport_ = renderer->viewport();
    if (renderer->window()) window_ = renderer->window();
  }
}

void InputSystem::PollEvents(Engine& /*engine*/) {
  keysDown_.clear();
  FollowRenderer();
  if (!eventsStarted_) return;
  // The events queued by now, taken once: what handlers queue meanwhile waits
  // for the next frame, as behind SDL_PollEvent's end-of-poll marker, without
  // queueing and taking that marker every frame.
  SDL_PumpEvents();
  // Taken in batches, each batch out of the queue before its events are
  // handled; a full batch means more may wait behind it, queued before this
  // poll began, unless the queue had only that many. A frame usually has
  // one event or none, and takes it with a single call.
  int queued = -1;  // not counted yet
  SDL_Event batch[kEventBatch];
  while (queued != 0) {
    const int want = queued < 0 ? kEventBatch : std::min(queued, kEventBatch);
    const int got = SDL_PeepEvents(batch, want, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (got <= 0) break;
    if (queued < 0) {
      // What handlers queue meanwhile waits for the next frame: count what
      // stood behind the first batch before any of it is handled.
      queued = got < kEventBatch
                   ? got
                   : got + SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    queued -= got;
    for (int i = 0; i < got; ++i) {
      if (cancelPending_) CancelGesture(true);
      HandleEvent(batch[i]);
    }
  }
  if (cancelPending_) CancelGesture(true);
}

void InputSystem::OnSceneUnloading(Engine& /*engine*/, Scene& /*scene*/) {
  CancelGesture(false);
}

Vec2 InputSystem::FingerToScreen(float x, float y) const {
  return {x * static_cast<float>(viewport_.screenWidth),
          y * static_cast<float>(viewport_.screenHeight)};
}

Vec2 InputSystem::MouseToScreen(int x, int y) const {
  Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  if (!window_) return p;
  // Window coordinates are points; the viewport counts drawable pixels.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return p;
  return {p.x * static_cast<float>(viewport_.screenWidth) / static_cast<float>(w),
          p.y * static_cast<float>(viewport_.screenHeight) / static_cast<float>(h)};
}

void InputSystem::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events: the finger events carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        PointerPressed(Source::kMouse, 0, MouseToScreen(e.button.x, e.button.y));
      } else if (Owns(Source::kMouse, 0)) {
        PointerReleased(MouseToScreen(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (!gesture_.active) {
        pointerPosition_ = MouseToScreen(e.motion.x, e.motion.y);
      } else if (Owns(Source::kMouse, 0)) {
        Observe(InputObserver::Pointer::kMove, MouseToScreen(e.motion.x, e.motion.y));
        PointerMoved(MouseToScreen(e.motion.x, e.motion.y));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // And the mouse may come back as touches: the mouse events carry it.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Vec2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
      int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        PointerPressed(Source::kFinger, finger, p);
      } else if (Owns(Source::kFinger, finger)) {
        if (e.type == SDL_FINGERMOTION) {
          Observe(InputObserver::Pointer::kMove, p);
          PointerMoved(p);
        } else {
          PointerReleased(p);
        }
      }
      break;
    }
    case SDL_KEYDOWN: {
      int key = e.key.keysym.sym;
      if (!e.key.repeat) {
        if (observer_) observer_->OnKey(key);
        keysDown_.insert(key);
        keysHeld_.insert(key);
        if (key == Key::kPhoneBack) keysDown_.insert(Key::kEscape);
      }
      TextInputFocus::DeliverKeyDown(key);
      break;
    }
    case SDL_KEYUP:
      keysHeld_.erase(e.key.keysym.sym);
      break;
    case SDL_TEXTINPUT:
      if (observer_) observer_->OnText(e.text.text);
      TextInputFocus::DeliverText(e.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (observer_) observer_->OnFocus(false);
        SetApplicationPaused(true);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        if (observer_) observer_->OnFocus(true);
        SetApplicationPaused(false);
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !explicitViewport_) FitToWindow();
      break;
    case SDL_QUIT:
      engine_.app.Quit();
      break;
    default:
      // Background events were handled by the watch when they were raised.
      break;
  }
}

// --- pointer routing ----------------------------------------------------------

bool InputSystem::Owns(Source source, int64_t fingerId) const {
  return gesture_.active && gesture_.source == source &&
         (source == Source::kMouse || gesture_.fingerId == fingerId);
}

GameObject* InputSystem::Raycast(Vec2 position) const {
  Scene* scene = engine_.scenes.activeScene();
  if (!scene) return nullptr;
  Vec2 canvas = viewport_.ScreenToCanvas(position);
  // The renderer knows the draw order best; without one (headless logic
  // runs) the same order is walked here.
  if (auto* renderer = engine_.GetSystem<Renderer>()) {
    Graphic* g = renderer->RaycastCanvas(*scene, canvas);
    return g ? &g->gameObject() : nullptr;
  }
  return RaycastCanvases(*scene, canvas);
}

void InputSystem::StartEvent(Vec2 position) {
  data_.delta = position - data_.position;
  data_.position = position;
  Vec2 canvas = viewport_.ScreenToCanvas(position);
  data_.canvasDelta = canvas - data_.canvasPosition;
  data_.canvasPosition = canvas;
  data_.pointerPress = gesture_.press.get();
  data_.pointerDrag = gesture_.drag.get();
  data_.dragging = gesture_.dragging;
  pointerPosition_ = position;
}

void InputSystem::Observe(InputObserver::Pointer phase, Vec2 position) {
  if (observer_) observer_->OnPointer(phase, position);
}

void InputSystem::PointerPressed(Source source, int64_t fingerId, Vec2 position) {
  if (gesture_.active) return;  // one pointer at a time
  Observe(InputObserver::Pointer::kDown, position);
  gesture_ = Gesture{};
  gesture_.active = true;
  gesture_.source = source;
  gesture_.fingerId = fingerId;

  GameObject* hit = Raycast(position);
  // A press anywhere but on the focused field ends the typing.
  if (auto* field = dynamic_cast<Behaviour*>(TextInputFocus::current())) {
    if (!IsSelfOrAncestor(&field->gameObject(), hit)) TextInputFocus::Set(nullptr);
  }

  data_ = PointerEventData{};
  data_.position = position;
  data_.pressPosition = position;
  data_.canvasPosition = viewport_.ScreenToCanvas(position);
  data_.pointerCurrentRaycast = hit;
  pointerPosition_ = position;

  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  gesture_.press.Reset(down ? down : click);
  gesture_.click.Reset(click);
  GameObject* drag = FindHandler<IDragHandler>(hit);
  if (!drag) drag = FindHandler<IBeginDragHandler>(hit);
  gesture_.drag.Reset(drag);
  data_.pointerPress = gesture_.press.get();
  data_.pointerDrag = drag;
  Deliver<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void InputSystem::PointerMoved(Vec2 position) {
  if (position == data_.position) return;
  StartEvent(position);
  GameObject* drag = gesture_.drag.get();
  if (!gesture_.dragging && drag &&
      Distance(position, data_.pressPosition) >= dragThresholdPixels) {
    gesture_.dragging = true;
    data_.dragging = true;
    // A drag is not a press any more: the pressed element hears its release
    // now (unless it is the dragged one) and no click follows.
    gesture_.click.Reset(nullptr);
    if (GameObject* press = gesture_.press.get(); press && press != drag) {
      Deliver<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      gesture_.press.Reset(nullptr);
      data_.pointerPress = nullptr;
    }
    Deliver<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
  }
  if (gesture_.dragging) {
    if (GameObject* d = gesture_.drag.get()) {
      Deliver<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data_); });
    }
  }
}

void InputSystem::PointerReleased(Vec2 position) {
  Observe(InputObserver::Pointer::kUp, position);
  if (position != data_.position) PointerMoved(position);
  StartEvent(position);
  GameObject* hit = Raycast(position);
  data_.pointerCurrentRaycast = hit;
  Gesture ended = gesture_;
  gesture_ = Gesture{};

  if (GameObject* press = ended.press.get()) {
    Deliver<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  }
  GameObject* click = ended.click.get();
  if (!ended.dragging && click && FindHandler<IPointerClickHandler>(hit) == click) {
    Deliver<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  if (ended.dragging) {
    if (GameObject* drag = ended.drag.get()) {
      Deliver<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
  }
  data_.dragging = false;
}

void InputSystem::CancelGesture(bool deliver) {
  cancelPending_ = false;
  if (!gesture_.active) return;
  Gesture ended = gesture_;
  gesture_ = Gesture{};
  if (!deliver) return;
  data_.pointerPress = ended.press.get();
  data_.pointerDrag = ended.drag.get();
  data_.delta = {};
  data_.canvasDelta = {};
  if (GameObject* press = ended.press.get()) {
    Deliver<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  }
  if (ended.dragging) {
    if (GameObject* drag = ended.drag.get()) {
      Deliver<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
  }
  data_.dragging = false;
}

}  // namespace engine
