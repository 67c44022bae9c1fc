/*
 * Turns live input into the lines of a recording, each stamped with the engine's frame count.
 * Start writes the header and then registers this object as the input system's observer; from
 * there the callbacks build events and pass them to one writer until Finish or the destructor
 * unregisters it. The last written screen size is kept, so pointer positions can be read against
 * the right viewport. A failed write is remembered and comes out as Finish's result.
 */
#include "app/replay/input_recorder.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace app {

InputRecorder::InputRecorder(engine::Engine& engine, engine::InputSystem& input)
    : engine_(engine), input_(input) {}

InputRecorder::~InputRecorder() {
  Detach();
}

// The flag makes a second call harmless and keeps a recorder that never attached from clearing an
// observer set by someone else.
void InputRecorder::Detach() {
  if (attached_) input_.SetObserver(nullptr);
  attached_ = false;
}

bool InputRecorder::Start(const std::string& path, uint64_t seed, std::string& error) {
  path_ = path;
  out_.open(path, std::ios::binary | std::ios::trunc);
  InputRecording header;
  header.seed = seed;
  header.wallClockStart = engine_.wallClock().LocalSecondsSince1970();
  header.screenWidth = screenWidth_ = input_.viewport().screenWidth;
  header.screenHeight = screenHeight_ = input_.viewport().screenHeight;
  out_ << FormatRecordingHeader(header) << std::flush;
  if (!out_) {
    error = "cannot write the input recording " + path;
    return false;
  }
  // Attached only once the header is flushed without error, so no event can come before it and a
  // failed Start leaves nothing to detach.
  input_.SetObserver(this);
  attached_ = true;
  return true;
}

bool InputRecorder::Finish(std::string& error) {
  if (!attached_) return !failed_;
  Detach();
  // Detached first, so no event can follow the end line. After 600 frames the line reads "600
  // end".
  out_ << FormatRecordingEnd(engine_.time.frameCount);
  out_.close();
  if (failed_ || out_.fail()) {
    error = "the input recording " + path_ + " could not be written in full";
    return false;
  }
  return true;
}

void InputRecorder::Write(RecordedEvent event) {
  event.frame = engine_.time.frameCount;
  out_ << FormatRecordedEvent(event) << std::flush;
  // The stream's error state is not cleared, so later writes do nothing; `failed_` keeps the log
  // to one message.
  if (!out_ && !failed_) {
    failed_ = true;
    engine::Log::Error("input recording: cannot write to {}; later input is not recorded", path_);
  }
}

void InputRecorder::OnPointer(Pointer phase, engine::Vec2 screenPx) {
  // Positions are in the pixels of the viewport: a resized window changes
  // them, so the new size goes first.
  const engine::Viewport& v = input_.viewport();
  if (v.screenWidth != screenWidth_ || v.screenHeight != screenHeight_) {
    screenWidth_ = v.screenWidth;
    screenHeight_ = v.screenHeight;
    RecordedEvent size;
    size.kind = RecordedEvent::Kind::kScreen;
    size.at = {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    Write(size);
  }
  RecordedEvent e;
  e.kind = phase == Pointer::kDown   ? RecordedEvent::Kind::kDown
           : phase == Pointer::kMove ? RecordedEvent::Kind::kMove
                                     : RecordedEvent::Kind::kUp;
  e.at = screenPx;
  Write(e);
}

void InputRecorder::OnKey(int key) {
  RecordedEvent e;
  e.kind = RecordedEvent::Kind::kKey;
  e.key = key;
  Write(e);
}

void InputRecorder::OnText(std::string_view utf8) {
  if (utf8.empty()) return;
  RecordedEvent e;
  e.kind = RecordedEvent::Kind::kText;
  e.text = std::string(utf8.substr(0, InputRecording::kMaxTextBytes));
  Write(e);
}

void InputRecorder::OnFocus(bool focused) {
  RecordedEvent e;
  e.kind = RecordedEvent::Kind::kFocus;
  e.on = focused;
  Write(e);
}

void InputRecorder::OnBackground(bool background) {
  RecordedEvent e;
  e.kind = RecordedEvent::Kind::kBackground;
  e.on = background;
  Write(e);
}

}  // namespace app
