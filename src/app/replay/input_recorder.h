#pragma once
// Writes a session to a recording file as the game acts on it, so the
// session can be played back exactly (see input_recording.h for the format):
// the input system's events, and the answers from outside that the answer
// recorder hands it. Each line is flushed as it is written: a session that
// crashes keeps everything up to the crash and replays to it.
//
// The file is created readable by its owner only (0600), and no secret goes
// into it: what is typed into a password or PIN field, a key pressed there or
// on the PIN panel, and a press on the PIN keypad are written as "secret"
// events without their content or place.
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/replay/input_recording.h"
#include "engine/input/input_system.h"

namespace engine {
class Engine;
}

namespace app {

class InputRecorder final : public engine::InputObserver {
 public:
  InputRecorder(engine::Engine& engine, engine::InputSystem& input);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Creates `path` (mode 0600, replacing a file there) and writes the
  /// header: `start`'s seed, scene, autostart and settings, with the current
  /// wall clock, screen and this build; from then on the input system's
  /// events are recorded. False with `error` set when the file cannot be
  /// written.
  bool Start(const std::string& path, InputRecording start, std::string& error);
  /// Writes the end line with the frames run and closes the file. False with
  /// `error` set when any line could not be written.
  bool Finish(std::string& error);
  bool recording() const { return attached_; }

  /// An answer from outside, on the current frame.
  void WriteAnswer(RecordedAnswer answer);

  void OnPointer(Pointer phase, engine::Vec2 screenPx) override;
  void OnKey(int key) override;
  void OnText(std::string_view utf8) override;
  void OnFocus(bool focused) override;
  void OnBackground(bool background) override;

 private:
  void Write(RecordedEvent event);
  void WriteLine(const std::string& line);
  void Detach();
  /// The press at `screenPx` lands on a digit of the PIN keypad.
  bool OnPinKeypad(engine::Vec2 screenPx) const;

  engine::Engine& engine_;
  engine::InputSystem& input_;
  std::FILE* out_ = nullptr;
  std::string path_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  bool attached_ = false;
  bool failed_ = false;
  /// The gesture under way began on the PIN keypad.
  bool secretGesture_ = false;
};

/// Whether the game is taking a secret now: a password or PIN field has the
/// text focus, or the PIN panel is showing.
bool TakingSecret();

}  // namespace app
