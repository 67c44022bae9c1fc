/*
 * Plays recorded events back into the input system, using two cursors over one list. Advance picks
 * the events that are due and gives each to Play, which makes the matching Inject call. Recorded
 * touches go through ToScreen, which relies on recordedScreen_; a kScreen event changes that value
 * on the way, so touches and screen changes must keep their recorded order.
 */
#include "app/replay/input_replayer.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "scenes/main/main_scene_refs.h"

namespace app {

namespace {

using Kind = RecordedEvent::Kind;

bool IsBackground(const RecordedEvent& e) {
  return e.kind == Kind::kBackground;
}

/// What stands in for a secret: the digit 0, typed, keyed or tapped.
constexpr char kStandIn[] = "0";
constexpr int kStandInKey = '0';

}  // namespace

// The size is read from recording_ because the parameter has been moved from by then; this needs
// recording_ declared before recordedScreen_ in the class.
InputReplayer::InputReplayer(engine::InputSystem& input, InputRecording recording)
    : input_(input),
      recording_(std::move(recording)),
      recordedScreen_(engine::Viewport::Fit(recording_.screenWidth, recording_.screenHeight)) {}

void InputReplayer::Advance(int64_t frame) {
  const auto& events = recording_.events;
  // Steps over other kinds whatever their frame and stops at the first background event still to
  // come. Advance(10) raises background events up to frame 10, while the loop below queues the
  // rest up to frame 11.
  while (nextBackground_ < events.size() &&
         (!IsBackground(events[nextBackground_]) || events[nextBackground_].frame <= frame)) {
    if (IsBackground(events[nextBackground_])) Play(events[nextBackground_]);
    ++nextBackground_;
  }
  while (next_ < events.size() &&
         (IsBackground(events[next_]) || events[next_].frame <= frame + 1)) {
    if (!IsBackground(events[next_])) Play(events[next_]);
    ++next_;
  }
}

engine::Vec2 InputReplayer::ToScreen(engine::Vec2 recorded) const {
  const engine::Viewport& now = input_.viewport();
  if (now.screenWidth == recordedScreen_.screenWidth &&
      now.screenHeight == recordedScreen_.screenHeight) {
    return recorded;
  }
  return now.CanvasToScreen(recordedScreen_.ScreenToCanvas(recorded));
}

void InputReplayer::Play(const RecordedEvent& e) {
  if (e.kind != Kind::kScreen) ++played_;
  switch (e.kind) {
    case Kind::kDown:
      input_.InjectPointerDown(ToScreen(e.at));
      return;
    case Kind::kMove:
      input_.InjectPointerMove(ToScreen(e.at));
      return;
    case Kind::kUp:
      input_.InjectPointerUp(ToScreen(e.at));
      return;
    case Kind::kKey:
      input_.InjectKey(e.key);
      return;
    case Kind::kText:
      input_.InjectText(e.text);
      return;
    case Kind::kFocus:
      input_.InjectFocus(e.on);
      return;
    case Kind::kBackground:
      input_.InjectBackground(e.on);
      return;
    case Kind::kScreen:
      // Here the position holds a width and height; touches played after it are converted from
      // that size.
      recordedScreen_ = engine::Viewport::Fit(static_cast<int>(e.at.x), static_cast<int>(e.at.y));
      return;
    case Kind::kSecretText:
      input_.InjectText(kStandIn);
      return;
    case Kind::kSecretKey:
      input_.InjectKey(kStandInKey);
      return;
    case Kind::kSecretDown:
    case Kind::kSecretUp: {
      engine::Vec2 at;
      // Looked up anew for the press and the release; with no keypad the event is dropped and the
      // replay goes on.
      if (!KeypadZero(at)) {
        engine::Log::Error("replay: a press on the PIN keypad at frame {}, and no keypad is shown",
                           e.frame);
        return;
      }
      if (e.kind == Kind::kSecretDown) {
        input_.InjectPointerDown(at);
      } else {
        input_.InjectPointerUp(at);
      }
      return;
    }
  }
}

bool InputReplayer::KeypadZero(engine::Vec2& screenPx) const {
  const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs();
  engine::Button* zero = refs ? refs->wallet.digits[0] : nullptr;
  // The button can exist while hidden, so its active state is checked too; screenPx is written
  // only on success.
  if (!zero || !zero->gameObject().activeInHierarchy()) return false;
  auto* rect = zero->gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return false;
  screenPx = input_.viewport().CanvasToScreen(rect->WorldRect().center());
  return true;
}

}  // namespace app
