#pragma once
// A recorded session: what the run was started with (the build, the seed,
// the starting wall clock, the scene, the home button pressed at start, the
// deployment settings' fingerprint), the size of the screen the positions
// are in, every pointer, key, text, focus and background event with the
// frame in which the game acted on it, and every answer that came from
// outside with the frame it arrived on: HTTP replies, the connectivity
// probe's answers and the device's network state. A replay serves those
// answers from the file, so it repeats the run exactly and sends nothing.
//
// The file is plain text, one item per line, so a session can be read, cut
// and compared by hand:
//
//   nimbora-input-recording 2
//   build 0.1
//   seed 42
//   wall-clock 1798000000.5
//   screen 540 960
//   scene Main
//   autostart none
//   settings 5c1f0e9a3b2d4c78
//   12 down 270 480.5
//   13 move 271.25 482
//   15 up 271.25 482
//   40 key 27
//   52 text "abc"
//   53 secret text
//   54 secret key
//   55 secret down
//   56 secret up
//   60 focus lost
//   61 focus gained
//   70 background enter
//   71 background leave
//   80 screen 1080 1920
//   90 network on
//   95 probe ok
//   96 probe failed "Couldn't connect to server"
//   97 http {"n":4,"path":"/ads/v1/fill","status":200,"reached":true,"error":"","body":"{...}"}
//   98 http {"n":5,"path":"/a.png","status":200,"reached":true,"error":"","body64":"iVBORw0..."}
//   99 ad primary loaded
//   3600 end
//
// The eight header lines come first, in that order. "build" is the game's
// version, and a recording of another build or format is refused whole.
// "autostart" is classic, challenge or none; "settings" names the deployment
// settings by a hash of their JSON, and a replay with other settings is
// refused. Frames count from 1 (0: before the first frame) and never go back.
// A "screen" line changes the size later positions are in. "end" is written
// when the session closes cleanly; a session cut short by a crash has none
// and still replays. Lines starting with '#' are comments. Anything else is
// refused with the line number and what is wrong.
//
// Secrets are never written. Text typed into a password or PIN field is a
// "secret text" line; a character key pressed there or on the PIN panel, and
// an erase in a password field, a "secret key"; a press and release on the
// PIN keypad "secret down" and "secret up" (the moves between them are left
// out). A replay types "0", presses the 0 key or taps the keypad's 0 in their
// place: the answers come from the file, so only that something was entered
// matters. Reply bodies keep no credential: a JSON reply's "token", "secret"
// and "session" strings read "redacted".
//
// An "http" line is the answer to the client's request number "n" (see
// platform/http/http_answer_tap.h): its path, status, whether the host was
// reached, the error the game saw and the body, as "body" when it is UTF-8
// text and as "body64" (base64) otherwise. "network" is the device's network
// state, written when it changes. "ad NETWORK loaded|nofill|failed" is the
// frame a rewarded-video load ended on (see platform/ads/ad_answer_tap.h).
// A replay run past the recording's end sends nothing either: requests made
// there stay unanswered.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "platform/ads/ad_answer_tap.h"
#include "platform/http/http_answer_tap.h"

namespace app {

struct RecordedEvent {
  enum class Kind {
    kDown,
    kMove,
    kUp,
    kKey,
    kText,
    kFocus,
    kBackground,
    kScreen,
    // Entered into a password or PIN field or on the PIN keypad; the
    // content is not kept.
    kSecretText,
    kSecretKey,
    kSecretDown,
    kSecretUp,
  };
  int64_t frame = 1;
  Kind kind = Kind::kDown;
  /// Pointer events: screen pixels; kScreen: the new size (x wide, y high).
  engine::Vec2 at;
  int key = 0;
  std::string text;
  /// kFocus: gained; kBackground: entering the background.
  bool on = false;
};

/// An answer from outside the game, with the frame it arrived on.
struct RecordedAnswer {
  enum class Kind { kHttp, kProbe, kNetwork, kAd };
  int64_t frame = 1;
  Kind kind = Kind::kHttp;
  /// kHttp: the client's request number.
  uint64_t serial = 0;
  platform::HttpAnswer http;
  /// kProbe: the probe address answered with success; kNetwork: the device
  /// has a network.
  bool ok = false;
  /// kProbe: why it failed; kAd: the ad network.
  std::string error;
  /// kAd: how the load ended.
  platform::ads::AdAnswerTap::LoadEnd adEnd = platform::ads::AdAnswerTap::LoadEnd::kLoaded;
};

struct InputRecording {
  static constexpr int kVersion = 2;
  static constexpr int kMaxScreenSide = 16384;
  static constexpr size_t kMaxTextBytes = 4096;
  /// A file larger than this is refused before it is parsed.
  static constexpr size_t kMaxFileBytes = size_t{256} << 20;
  /// Input event lines (an hour of steady dragging is about 220 000).
  static constexpr size_t kMaxEvents = 2'000'000;
  /// Outside answers.
  static constexpr size_t kMaxAnswers = 200'000;

  /// The game's version that made the recording.
  std::string build;
  uint64_t seed = 1;
  /// The wall clock (local seconds since 1970) when the session began.
  double wallClockStart = 0;
  int screenWidth = 540;
  int screenHeight = 960;
  std::string scene = "Main";
  /// "classic" or "challenge"; empty: none.
  std::string autostart;
  /// DeploymentSettingsFingerprint of the settings the run used.
  std::string settings;
  std::vector<RecordedEvent> events;
  std::vector<RecordedAnswer> answers;
  /// Frames the session ran; absent when it did not close cleanly.
  std::optional<int64_t> endFrame;
};

/// This build's version, as "build" lines carry it.
std::string_view ThisBuild();

/// Reads a recording; on failure nothing, with `error` naming the line and
/// the fault ("line 7: unknown event \"jump\""). A recording of another build
/// or format is refused at its first lines.
std::optional<InputRecording> ParseInputRecording(std::string_view text, std::string& error);
/// Reads the file at `path` (at most kMaxFileBytes); errors name the file.
std::optional<InputRecording> LoadInputRecording(const std::string& path, std::string& error);

/// The header lines (with their newline) for `recording`'s start.
std::string FormatRecordingHeader(const InputRecording& recording);
/// One event as its line (with the newline).
std::string FormatRecordedEvent(const RecordedEvent& event);
/// One answer as its line (with the newline).
std::string FormatRecordedAnswer(const RecordedAnswer& answer);
std::string FormatRecordingEnd(int64_t frames);
/// The whole recording as its file: the header, the events and answers in
/// frame order (events first within a frame), and the end line if it has one.
std::string FormatRecording(const InputRecording& recording);

/// Sixteen hex digits naming the deployment settings file `json`: its JSON
/// value, so spacing and key order do not count; the bytes when it is not
/// JSON.
std::string DeploymentSettingsFingerprint(std::string_view json);

/// `body` with its credentials replaced: a JSON object's "token", "secret"
/// and "session" strings (at the top level) read "redacted". Anything else
/// is returned as it is.
std::string RedactReplyBody(const std::string& body);

}  // namespace app
