#pragma once
// Plays a recorded session back through the input system's injection, the
// route the autoplay bot's fingers take: each event is handled in the frame
// it was recorded in. Once the recording runs out the game is left idle.
//
// It is an engine system added after the input system: in frame N it queues
// the events of frame N + 1, which the input system handles at the start of
// that frame. Background events act the moment they are raised, so they are
// raised in their own frame. Call Prime() before the first frame for the
// events of frame 1.
//
// Positions are converted through the canvas when the recording's screen
// differs from the viewport's; on the same screen they are used as recorded.
// A secret entered in the recorded session is entered as the digit 0: typed
// into the focused field, pressed as a key, or tapped on the PIN keypad's 0.
#include <cstddef>

#include "app/replay/input_recording.h"
#include "engine/engine.h"
#include "engine/render/viewport.h"

namespace engine {
class InputSystem;
}

namespace app {

class InputReplayer final : public engine::EngineSystem {
 public:
  InputReplayer(engine::InputSystem& input, InputRecording recording);

  /// Queues what frame 1 acts on; call once, before the first frame.
  void Prime() { Advance(0); }
  void PollEvents(engine::Engine& engine) override { Advance(engine.time.frameCount); }

  /// Every event has been played.
  bool finished() const {
    return next_ >= recording_.events.size() && nextBackground_ >= recording_.events.size();
  }
  /// Input events handed to the input system so far.
  size_t eventsPlayed() const { return played_; }

 private:
  void Advance(int64_t frame);
  void Play(const RecordedEvent& event);
  engine::Vec2 ToScreen(engine::Vec2 recorded) const;
  /// The middle of the PIN keypad's 0 in screen pixels; false when the
  /// keypad is not shown.
  bool KeypadZero(engine::Vec2& screenPx) const;

  engine::InputSystem& input_;
  InputRecording recording_;
  engine::Viewport recordedScreen_;
  // Background events run on their own cursor: they are due a frame later
  // than the queued ones.
  size_t next_ = 0;
  size_t nextBackground_ = 0;
  size_t played_ = 0;
};

}  // namespace app
