#pragma once
// A recorded input session: the seed and starting wall clock of the run, the
// size of the screen the positions are in, and every pointer, key, text,
// focus and background event with the frame in which the game acted on it.
//
// The file is plain text, one item per line, so a session can be read, cut
// and compared by hand:
//
//   nimbora-input-recording 1
//   seed 42
//   wall-clock 1798000000.5
//   screen 540 960
//   12 down 270 480.5
//   13 move 271.25 482
//   15 up 271.25 482
//   40 key 27
//   52 text "abc"
//   60 focus lost
//   61 focus gained
//   70 background enter
//   71 background leave
//   80 screen 1080 1920
//   3600 end
//
// The four header lines come first, in that order. Frames count from 1 (0:
// before the first frame) and never go back. A "screen" line changes the size later positions are
// in. "end" is written when the session closes cleanly; a session cut short by a crash has none and
// still replays. Lines starting with '#' are comments. Anything else is refused with the line
// number and what is wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace app {

struct RecordedEvent {
  enum class Kind { kDown, kMove, kUp, kKey, kText, kFocus, kBackground, kScreen };
  int64_t frame = 1;
  Kind kind = Kind::kDown;
  /// Pointer events: screen pixels; kScreen: the new size (x wide, y high).
  engine::Vec2 at;
  int key = 0;
  std::string text;
  /// kFocus: gained; kBackground: entering the background.
  bool on = false;
};

struct InputRecording {
  static constexpr int kVersion = 1;
  static constexpr int kMaxScreenSide = 16384;
  static constexpr size_t kMaxTextBytes = 4096;

  uint64_t seed = 1;
  /// The wall clock (local seconds since 1970) when the session began.
  double wallClockStart = 0;
  int screenWidth = 540;
  int screenHeight = 960;
  std::vector<RecordedEvent> events;
  /// Frames the session ran; absent when it did not close cleanly.
  std::optional<int64_t> endFrame;
};

/// Reads a recording; on failure nothing, with `error` naming the line and
/// the fault ("line 7: unknown event \"jump\"").
std::optional<InputRecording> ParseInputRecording(std::string_view text, std::string& error);
/// Reads the file at `path`; errors name the file.
std::optional<InputRecording> LoadInputRecording(const std::string& path, std::string& error);

/// The header lines (with their newline) for `recording`'s seed, clock and screen.
std::string FormatRecordingHeader(const InputRecording& recording);
/// One event as its line (with the newline).
std::string FormatRecordedEvent(const RecordedEvent& event);
std::string FormatRecordingEnd(int64_t frames);

}  // namespace app
