#pragma once
// Writes a session's input to a recording file as the game acts on it, so the
// session can be played back exactly (see input_recording.h for the format).
// Each event is flushed as it is written: a session that crashes keeps every
// event up to the crash and replays to it.
#include <cstdint>
#include <fstream>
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

  /// Creates `path` and writes the header for the run's `seed` and the
  /// current wall clock and screen; from then on the input system's events
  /// are recorded. False with `error` set when the file cannot be written.
  bool Start(const std::string& path, uint64_t seed, std::string& error);
  /// Writes the end line with the frames run and closes the file. False with
  /// `error` set when any line could not be written.
  bool Finish(std::string& error);

  void OnPointer(Pointer phase, engine::Vec2 screenPx) override;
  void OnKey(int key) override;
  void OnText(std::string_view utf8) override;
  void OnFocus(bool focused) override;
  void OnBackground(bool background) override;

 private:
  void Write(RecordedEvent event);
  void Detach();

  engine::Engine& engine_;
  engine::InputSystem& input_;
  std::ofstream out_;
  std::string path_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  bool attached_ = false;
  bool failed_ = false;
};

}  // namespace app
