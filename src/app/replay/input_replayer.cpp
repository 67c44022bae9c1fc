/*
 * Feeds recorded events to the input system in list order, converting positions to the current
 * viewport on the way. Each Advance moves two cursors over the same list: one raises background
 * events due by this frame, the other queues the rest a frame ahead. Each cursor steps over what
 * the other plays, so no event is played twice.
 */
#include "app/replay/input_replayer.h"

#include <utility>

#include "engine/input/input_system.h"

namespace app {

namespace {

using Kind = RecordedEvent::Kind;

bool IsBackground(const RecordedEvent& e) {
  return e.kind == Kind::kBackground;
}

}  // namespace

InputReplayer::InputReplayer(engine::InputSystem& input, InputRecording recording)
    : input_(input),
      recording_(std::move(recording)),
      recordedScreen_(engine::Viewport::Fit(recording_.screenWidth, recording_.screenHeight)) {}

void InputReplayer::Advance(int64_t frame) {
  const auto& events = recording_.events;
  // With frame 9, a background event recorded at 9 plays now and one at 10 stops this cursor,
  // while other kinds are passed whatever their frame.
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
    // Skipping the round trip through the canvas keeps float rounding out of the replayed
    // position.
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
      // Pointer events later in the list are converted from this size, so list order matters.
      recordedScreen_ = engine::Viewport::Fit(static_cast<int>(e.at.x), static_cast<int>(e.at.y));
      return;
  }
}

}  // namespace app
