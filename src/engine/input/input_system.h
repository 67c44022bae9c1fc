#pragma once
// Turns the device's touches, mouse, keys and focus changes into calls on the
// game: pointer events on canvas elements, keys that went down this frame,
// typed text for the focused field, and OnApplicationPause.
//
// Touch and mouse are one pointer: the first finger or the left button; a
// second finger, or the mouse while a finger is down, is ignored, and SDL's
// synthetic mouse events from touches (and touches from the mouse) are
// dropped, so a gesture is never delivered twice.
//
// Injected input (tests, the autoplay bot) is pushed onto SDL's own event
// queue as the events a finger, a key or the window would make, and so takes
// exactly the route of real input.
//
// This system drains SDL's queue: a quit request from the window
// (SDL_QUIT) becomes Application::Quit.
//
// @warning The phone's background events are delivered
// (OnApplicationPause) the moment SDL raises them, which may be outside frame
// step 1 or inside another behaviour's callback: the phone may give the game
// no further frame. Window focus changes arrive at frame step 1.
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/pointer_events.h"
#include "engine/render/viewport.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// Hears every input event the input system acts on, in the order it acts on
/// them: a recorder keeps them to play the session back later. Pointer
/// positions are screen pixels of the system's viewport.
class InputObserver {
 public:
  enum class Pointer { kDown, kMove, kUp };
  virtual ~InputObserver() = default;
  virtual void OnPointer(Pointer phase, Vec2 screenPx) = 0;
  /// A key went down (repeats excluded).
  virtual void OnKey(int key) = 0;
  virtual void OnText(std::string_view utf8) = 0;
  /// The window lost (false) or regained (true) the focus.
  virtual void OnFocus(bool focused) = 0;
  /// The phone sent the application to the background (true) or back.
  virtual void OnBackground(bool background) = 0;
};

class InputSystem : public EngineSystem {
 public:
  /// Starts SDL's event queue (the video subsystem is not needed) and
  /// listens for the phone's background events. Add it to the engine with
  /// AddSystem so its PollEvents runs at frame step 1.
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  /// Movement in screen pixels from the press before a drag begins.
  float dragThresholdPixels = 5.0f;

  /// The canvas fit used to turn screen pixels into canvas points. Without
  /// one, the Renderer's viewport (drawing pixels) is used when the engine
  /// has a Renderer, so pointer positions and the renderer's conversions
  /// agree.
  void SetViewport(const Viewport& viewport);
  const Viewport& viewport() const { return viewport_; }
  /// The window the events come from: mouse coordinates are scaled from its
  /// size to the viewport's pixels, and without an explicit viewport the
  /// viewport follows the window's size.
  void SetWindow(SDL_Window* window);

  /// Last known pointer position in screen pixels (y downward), in the
  /// pixels of viewport().
  Vec2 pointerPosition() const { return pointerPosition_; }
  /// The same point on the canvas (y upward, origin at the centre).
  Vec2 pointerCanvasPosition() const { return viewport_.ScreenToCanvas(pointerPosition_); }
  /// A finger is touching, or the left button is held.
  bool pointerDown() const { return gesture_.active; }
  /// A drag is under way.
  bool dragging() const { return gesture_.active && gesture_.dragging; }

  /// `key` (an engine::Key code) went down during this frame's events. The
  /// phone's back key also counts as Key::kEscape.
  bool GetKeyDown(int key) const { return keysDown_.contains(key); }
  /// `key` is held.
  bool GetKey(int key) const { return keysHeld_.contains(key); }

  // Typed text and key presses go to TextInputFocus::current(); a press
  // outside the focused field's object ends its focus.

  /// Whether the application is away (focus lost or in the background).
  bool applicationPaused() const { return applicationPaused_; }

  // Injection: the events a finger, key or window would make, pushed onto
  // SDL's queue and handled at the next PollEvents.
  void InjectPointerDown(Vec2 screenPx);
  void InjectPointerMove(Vec2 screenPx);
  void InjectPointerUp(Vec2 screenPx);
  /// A key press and release.
  void InjectKey(int key);
  /// Typed text (delivered to the focused handler).
  void InjectText(std::string_view utf8);
  /// The window losing (false) or regaining (true) the focus.
  void InjectFocus(bool focused);
  /// The phone sending the application to the background (true) or bringing
  /// it back (false). Like the real event, it is acted on at once.
  void InjectBackground(bool background);
  /// The application goes away (true) or comes back (false) now: something
  /// covering the game, such as a network's full-screen advert, took or gave
  /// back the focus. Repeats of the current state are dropped.
  void SetApplicationPaused(bool paused);

  /// One observer at a time (nullptr removes it); not owned.
  void SetObserver(InputObserver* observer) { observer_ = observer; }

  void PollEvents(Engine& engine) override;
  void OnSceneUnloading(Engine& engine, Scene& scene) override;

 private:
  enum class Source { kMouse, kFinger };
  struct Gesture {
    bool active = false;
    Source source = Source::kMouse;
    int64_t fingerId = 0;
    Ref<GameObject> press;  // received the down (or handles the click)
    Ref<GameObject> click;  // handles a click of the pressed element
    Ref<GameObject> drag;   // handles the drag
    bool dragging = false;
  };

  static int EventWatch(void* self, SDL_Event* event);
  void HandleEvent(const SDL_Event& event);
  Vec2 FingerToScreen(float x, float y) const;
  Vec2 MouseToScreen(int x, int y) const;
  void PushFinger(uint32_t type, Vec2 screenPx);

  void Observe(InputObserver::Pointer phase, Vec2 position);
  void PointerPressed(Source source, int64_t fingerId, Vec2 position);
  void PointerMoved(Vec2 position);
  void PointerReleased(Vec2 position);
  /// Ends the gesture without a click; `deliver` false when the scene is
  /// going away and its objects must not be called.
  void CancelGesture(bool deliver);
  bool Owns(Source source, int64_t fingerId) const;
  void StartEvent(Vec2 position);
  GameObject* Raycast(Vec2 position) const;
  void FitToWindow();
  void FollowRenderer();

  Engine& engine_;
  Viewport viewport_;
  bool explicitViewport_ = false;
  SDL_Window* window_ = nullptr;
  Vec2 pointerPosition_;
  Gesture gesture_;
  PointerEventData data_;
  std::unordered_set<int> keysDown_;
  std::unordered_set<int> keysHeld_;
  bool applicationPaused_ = false;
  bool cancelPending_ = false;
  bool eventsStarted_ = false;
  InputObserver* observer_ = nullptr;
};

}  // namespace engine
