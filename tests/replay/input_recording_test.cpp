// The recording file: what the recorder writes reads back as the same events
// and answers, every kind of damage is refused with its line and the fault,
// and no damage, however large, makes a long error line or a huge read.
#include "app/replay/input_recording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::InputRecording;
using app::RecordedAnswer;
using app::RecordedEvent;
using Kind = RecordedEvent::Kind;

const std::string kBuild = "build " + std::string(app::ThisBuild()) + "\n";
// The format line and the build line, for tests that damage the rest of the header.
const std::string kTop = "nimbora-input-recording 2\n" + kBuild;
const std::string kHeader = kTop +
                            "seed 42\nwall-clock 1798000000.5\nscreen 540 960\nscene Main\n"
                            "autostart none\nsettings 0123456789abcdef\n";

// Sets just the frame and the kind; the caller fills in the fields its kind uses, and the others
// keep their defaults, which must also read back unchanged.
RecordedEvent Ev(int64_t frame, Kind kind) {
  RecordedEvent e;
  e.frame = frame;
  e.kind = kind;
  return e;
}

TEST(InputRecording, WrittenEventsReadBackTheSame) {
  InputRecording r;
  // The largest 64-bit value, which would be damaged if the seed passed through a signed integer
  // or a double.
  r.seed = 18446744073709551615ull;
  // The fraction .0625 is a power of two and so exact in binary, which lets the value be compared
  // for equality after reading.
  r.wallClockStart = 1798123456.0625;
  r.screenWidth = 1080;
  r.screenHeight = 1920;
  r.scene = "Splash";
  r.autostart = "challenge";
  r.settings = "fbfce31e4e28141e";
  std::string text = app::FormatRecordingHeader(r);
  std::vector<RecordedEvent> events;
  RecordedEvent down = Ev(1, Kind::kDown);
  down.at = {270.123456f, -3.5f};  // a mouse dragged past the window's edge
  RecordedEvent move = Ev(1, Kind::kMove);
  // One very small and one nearly whole number: both come back exact only if floats are written
  // with enough digits.
  move.at = {1.0e-7f, 959.99994f};
  RecordedEvent up = Ev(2, Kind::kUp);
  up.at = {0, 0};
  RecordedEvent key = Ev(5, Kind::kKey);
  key.key = 1073742094;  // the phone's back key
  RecordedEvent typed = Ev(9, Kind::kText);
  // Quotes, a backslash, a line break and multi-byte characters in one text. As each event takes
  // one line, the line break must be escaped in the file and restored on reading.
  typed.text = "a \"quoted\" \\ line\nwith \xc3\xa9 and \xe2\x82\xac";
  // on keeps its default of false, which stands for the focus being lost; for the background kind
  // false means leaving it.
  RecordedEvent lost = Ev(9, Kind::kFocus);
  RecordedEvent gained = Ev(10, Kind::kFocus);
  gained.on = true;
  RecordedEvent away = Ev(11, Kind::kBackground);
  away.on = true;
  RecordedEvent back = Ev(12, Kind::kBackground);
  RecordedEvent screen = Ev(13, Kind::kScreen);
  screen.at = {720, 1280};
  // The list is in frame order because the parser refuses a frame lower than the one before it;
  // equal frames, such as the two at 14, are fine. The secret kinds carry no text, key or
  // position, only that something happened on that frame.
  events = {down,
            move,
            up,
            key,
            typed,
            lost,
            gained,
            away,
            back,
            screen,
            Ev(14, Kind::kSecretText),
            Ev(14, Kind::kSecretKey),
            Ev(15, Kind::kSecretDown),
            Ev(16, Kind::kSecretUp)};
  for (const RecordedEvent& e : events) text += app::FormatRecordedEvent(e);

  // Answers of every kind: a JSON reply, a picture's bytes (not UTF-8, and
  // every base64 tail length), a failure with no reply, the probe both ways
  // and the device's network.
  std::vector<RecordedAnswer> answers;
  // Adds one reply on frame 20. Whether the host was reached follows from the status, so a status
  // of 0 describes a request that got no reply at all.
  auto http = [&](uint64_t serial, long status, std::string body, std::string error = "") {
    RecordedAnswer a;
    a.frame = 20;
    a.serial = serial;
    a.http.path = "/api/v1/exchange";
    a.http.status = status;
    a.http.reachedHost = status > 0;
    a.http.error = std::move(error);
    a.http.body = std::move(body);
    answers.push_back(a);
  };
  http(1, 200, "{\"balance\": 950, \"text\": \"caf\xc3\xa9 \\\"x\\\"\"}");
  // The length is given because the bytes include a zero, where a plain literal would end. Ten
  // bytes leave one over after groups of three, so base64 ends in two padding signs; the
  // three-byte body below needs none and the two-byte one needs a single sign.
  http(2, 200, std::string("\x89PNG\r\n\x1a\n\0\xff", 10));
  http(3, 200, std::string("\xff\xfe\xfd", 3));
  http(4, 200, std::string("\xff\xfe", 2));
  http(5, 0, "", "Couldn't connect to server");
  http(6, 401, "{\"code\":401}", "HTTP error 401");
  // The answers below start as copies of this one or of each other, so they share frame 21 and
  // differ only in the fields set afterwards.
  RecordedAnswer probeOk;
  probeOk.frame = 21;
  probeOk.kind = RecordedAnswer::Kind::kProbe;
  probeOk.ok = true;
  RecordedAnswer probeFailed = probeOk;
  probeFailed.ok = false;
  probeFailed.error = "no data from the server for 30 seconds";
  RecordedAnswer offline = probeOk;
  offline.kind = RecordedAnswer::Kind::kNetwork;
  offline.ok = false;
  RecordedAnswer adLoaded = probeOk;
  adLoaded.kind = RecordedAnswer::Kind::kAd;
  // For an ad answer the error field carries the network's name. adEnd is left at its default here
  // and is set in the two copies that follow.
  adLoaded.error = "secondary";
  adLoaded.ok = false;
  RecordedAnswer adNoFill = adLoaded;
  adNoFill.adEnd = platform::ads::AdAnswerTap::LoadEnd::kNoFill;
  RecordedAnswer adFailed = adLoaded;
  adFailed.adEnd = platform::ads::AdAnswerTap::LoadEnd::kFailed;
  answers.insert(answers.end(), {probeOk, probeFailed, offline, adLoaded, adNoFill, adFailed});
  // Answers may follow the events because their frames, 20 and 21, are above the last event's 16;
  // both kinds of line share one frame order. The end line closes the file at 99.
  for (const RecordedAnswer& a : answers) text += app::FormatRecordedAnswer(a);
  text += app::FormatRecordingEnd(99);

  std::string error;
  std::optional<InputRecording> read = app::ParseInputRecording(text, error);
  // Stops the test on failure, since the checks below read through the optional.
  ASSERT_TRUE(read) << error << "\n" << text;
  EXPECT_EQ(read->seed, r.seed);
  EXPECT_EQ(read->wallClockStart, r.wallClockStart);
  EXPECT_EQ(read->screenWidth, 1080);
  EXPECT_EQ(read->screenHeight, 1920);
  EXPECT_EQ(read->scene, "Splash");
  EXPECT_EQ(read->autostart, "challenge");
  EXPECT_EQ(read->settings, "fbfce31e4e28141e");
  // The test sets no build itself, yet the written header must name the running one.
  EXPECT_EQ(read->build, app::ThisBuild());
  EXPECT_EQ(read->endFrame, 99);
  // The sizes are asserted first so that the loop cannot index past a shorter list; the events
  // below are handled the same way.
  ASSERT_EQ(read->answers.size(), answers.size());
  for (size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(i);
    const RecordedAnswer& a = answers[i];
    const RecordedAnswer& b = read->answers[i];
    EXPECT_EQ(b.frame, a.frame);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.serial, a.serial);
    EXPECT_EQ(b.http.path, a.http.path);
    EXPECT_EQ(b.http.status, a.http.status);
    EXPECT_EQ(b.http.reachedHost, a.http.reachedHost);
    EXPECT_EQ(b.http.error, a.http.error);
    EXPECT_EQ(b.http.body, a.http.body);
    EXPECT_EQ(b.ok, a.ok);
    EXPECT_EQ(b.error, a.error);
    EXPECT_EQ(b.adEnd, a.adEnd);
  }
  ASSERT_EQ(read->events.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    const RecordedEvent& a = events[i];
    const RecordedEvent& b = read->events[i];
    EXPECT_EQ(b.frame, a.frame);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.at.x, a.at.x);  // exact: a replay must press the same pixel
    EXPECT_EQ(b.at.y, a.at.y);
    EXPECT_EQ(b.key, a.key);
    EXPECT_EQ(b.text, a.text);
    EXPECT_EQ(b.on, a.on);
  }
}

// A missing end line is not an error: the recording reads with endFrame empty, which is how a
// caller can tell that the session was cut off. The line starting with # is skipped and not
// counted as an event.
TEST(InputRecording, ASessionCutShortByACrashStillReads) {
  std::string error;
  auto r = app::ParseInputRecording(kHeader + "# the game died here\n3 down 1 2\n", error);
  ASSERT_TRUE(r) << error;
  EXPECT_FALSE(r->endFrame);
  EXPECT_EQ(r->events.size(), 1u);
}

TEST(InputRecording, DamageIsRefusedWithTheLineAndTheFault) {
  // error is the beginning of the expected message, or empty if the text must be accepted.
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "line 1: the recording ends inside its header"},
      {"hello\n", "line 1: not an input recording"},
      {"nimbora-input-recording 1\nseed 42\n",
       "line 1: format 1 is not supported (this game plays format 2): record the session again"},
      {"nimbora-input-recording 2\nbuild 0.0.old\n",
       "line 2: recorded by build 0.0.old, and this is build " + std::string(app::ThisBuild())},
      {"nimbora-input-recording 2\nseed 1\n", "line 2: expected \"build VERSION\""},
      {kTop + "seed -1\n", "line 3: the seed must be a whole number"},
      {kTop + "screen 540 960\n", "line 3: expected \"seed N\""},
      {kTop + "seed 1\nwall-clock nan\n", "line 4: the wall clock must be"},
      {kTop + "seed 1\nwall-clock 5\nscreen 0 960\n", "line 5: the width"},
      {kTop + "seed 1\nwall-clock 5\n", "line 5: the recording ends inside"},
      {kTop + "seed 1\nwall-clock 5\nscreen 5 5\nscene Ma/in\n", "line 6: the scene must be"},
      {kTop + "seed 1\nwall-clock 5\nscreen 5 5\nscene Main\nautostart yes\n",
       "line 7: expected \"autostart classic|challenge|none\""},
      {kTop + "seed 1\nwall-clock 5\nscreen 5 5\nscene Main\nautostart none\n",
       "line 8: the recording ends inside its header"},
      {kHeader + "3 down 1 2", "line 9: the last line has no line end"},
      {kHeader + "3 down 1 2\r\n", "line 9: stray control character"},
      {kHeader + "3  down 1 2\n", "line 9: stray space"},
      {kHeader + "3 down 1 2 \n", "line 9: stray space"},
      {kHeader + "\n", "line 9: empty line"},
      {kHeader + "3 jump 1 2\n", "line 9: unknown event \"jump\""},
      {kHeader + "-3 down 1 2\n", "line 9: the frame must be a whole number"},
      {kHeader + "3x down 1 2\n", "line 9: the frame must be"},
      {kHeader + "5 key 27\n4 key 27\n", "line 10: frame 4 comes after frame 5"},
      {kHeader + "5 probe ok\n4 key 27\n", "line 10: frame 4 comes after frame 5"},
      {kHeader + "3 down 1\n", "line 9: expected \"FRAME down|move|up X Y\""},
      {kHeader + "3 move 1 inf\n", "line 9: y must be a number"},
      {kHeader + "3 move 1e30 2\n", "line 9: x must be a number"},
      {kHeader + "3 key abc\n", "line 9: the key code must be"},
      {kHeader + "3 focus maybe\n", "line 9: expected \"gained\" or \"lost\""},
      {kHeader + "3 background\n", "line 9: expected \"FRAME background enter|leave\""},
      {kHeader + "3 text abc\n", "line 9: the text must be one JSON string"},
      {kHeader + "3 text \"\"\n", "line 9: the text must hold 1 to"},
      {kHeader + "3 text \"a\" \"b\"\n", "line 9: the text must be one JSON string"},
      {kHeader + "3 text \"\xff\"\n", "line 9: the text must be one JSON string"},
      {kHeader + "3 screen 540 99999\n", "line 9: the height must be"},
      {kHeader + "3 secret pin\n", "line 9: expected \"FRAME secret text|key|down|up\""},
      {kHeader + "3 secret\n", "line 9: expected \"FRAME secret text|key|down|up\""},
      {kHeader + "3 network maybe\n", "line 9: expected \"on\" or \"off\""},
      {kHeader + "3 probe\n", "line 9: expected \"FRAME probe ok|failed REASON\""},
      {kHeader + "3 probe failed why\n", "line 9: a failed probe's reason must be"},
      {kHeader + "3 ad primary\n", "line 9: expected \"FRAME ad NETWORK loaded|nofill|failed\""},
      {kHeader + "3 ad primary shown\n",
       "line 9: expected \"FRAME ad NETWORK loaded|nofill|failed\""},
      {kHeader + "3 ad pri/mary loaded\n", "line 9: the ad network must be"},
      {kHeader + "3 http\n", "line 9: expected \"FRAME http {...}\""},
      {kHeader + "3 http [1]\n", "line 9: an http answer must be one JSON object"},
      {kHeader + "3 http {\"n\":0,\"path\":\"/\",\"status\":200,\"reached\":true,\"error\":\"\"}\n",
       "line 9: an http answer needs its request number"},
      {kHeader +
           "3 http {\"n\":1,\"path\":\"/\",\"status\":1000,\"reached\":true,\"error\":\"\"}\n",
       "line 9: an http answer needs a \"status\" from 0 to 999"},
      {kHeader + "3 http {\"n\":1,\"path\":\"/\",\"status\":200,\"reached\":true}\n",
       "line 9: an http answer holds"},
      {kHeader + "3 http {\"n\":1,\"path\":\"/\",\"status\":200,\"reached\":true,\"error\":\"\","
                 "\"body\":\"a\",\"body64\":\"YQ==\"}\n",
       "line 9: an http answer holds"},
      {kHeader + "3 http {\"n\":1,\"path\":\"/\",\"status\":200,\"reached\":true,\"error\":\"\","
                 "\"body64\":\"Y=Q=\"}\n",
       "line 9: the body64 is not base64"},
      {kHeader + "9 end\n10 key 27\n", "line 10: nothing may follow the end line"},
      {kHeader + "9 end\n# a note\n", ""},
      {std::string("nimbora-input-recording 2\0\n", 27), "line 1: stray control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<InputRecording> r = app::ParseInputRecording(c.text, error);
    if (c.error.empty()) {
      EXPECT_TRUE(r) << error;
      continue;
    }
    EXPECT_FALSE(r);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and the table need not spell out long messages in full.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// With no file there is no line to point at, so the error gives the path instead.
TEST(InputRecording, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(app::LoadInputRecording("/nonexistent/session.rec", error));
  EXPECT_EQ(error, "cannot open the input recording /nonexistent/session.rec");
}

TEST(InputRecording, AnEndlessOrHugeFileGivesOneShortLine) {
  // A device that never ends is read up to the cap and refused, not held
  // until the memory runs out.
  std::string error;
  EXPECT_FALSE(app::LoadInputRecording("/dev/zero", error));
  // Shifting by 20 bits turns the cap from bytes into MiB, so the expected text follows the
  // constant if it changes.
  EXPECT_EQ(error, "input recording /dev/zero is larger than " +
                       std::to_string(InputRecording::kMaxFileBytes >> 20) + " MiB");
  // A number of ten million digits is quoted by its start and its size.
  const std::string digits(10'000'000, '7');
  // The digits stand in turn as the frame, the x position, the event name and the key code, since
  // each of these is quoted by its own error.
  for (const std::string& text :
       {kHeader + digits + " down 1 2\n", kHeader + "3 down " + digits + " 2\n",
        kHeader + "3 " + digits + "\n", kHeader + "3 key " + digits + "\n"}) {
    EXPECT_FALSE(app::ParseInputRecording(text, error));
    // Bounds the whole message, which fails if the input is copied into it. The failure output is
    // cut to 300 characters for the same reason.
    EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
    EXPECT_NE(error.find("(10000000 bytes)"), std::string::npos) << error.substr(0, 300);
  }
}

TEST(InputRecording, TooManyEventsOrAnswersAreRefused) {
  // line is repeated until the file holds one more than cap; error is the message without its line
  // number.
  struct Case {
    std::string line;
    size_t cap;
    std::string error;
  };
  const Case cases[] = {
      {"1 key 27\n", InputRecording::kMaxEvents, "more than 2000000 input events"},
      {"1 probe ok\n", InputRecording::kMaxAnswers, "more than 200000 outside answers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = kHeader;
    text.reserve(text.size() + (c.cap + 1) * c.line.size());
    // Runs to i == cap inclusive, so it writes cap + 1 lines, all on frame 1, which the order rule
    // allows. The room is reserved beforehand because the event case alone adds about 18 MB.
    for (size_t i = 0; i <= c.cap; ++i) text += c.line;
    // Refused at the first line past the cap, and not before.
    std::string error;
    EXPECT_FALSE(app::ParseInputRecording(text, error));
    // The eight header lines come first, so line number cap + 1 of the body is line cap + 9 of the
    // file: 2000009 for events, 200009 for answers. An exact match also shows that the line at the
    // cap itself was accepted.
    EXPECT_EQ(error, "line " + std::to_string(c.cap + 9) + ": " + c.error);
  }
}

// A string stored under token, secret or session is replaced and the other members stay. A number
// under such a name, the same words inside an array and a body that is not JSON are left alone.
// The space kept in the balance row shows that a body without a match is not written out anew.
TEST(InputRecording, RepliesKeepNoCredential) {
  struct Case {
    std::string body;
    std::string kept;
  };
  const Case cases[] = {
      {R"({"token":"eyJhbGciOi.abc","expires":90})", R"({"token":"redacted","expires":90})"},
      {R"({"player_id":"p-17","secret":"s3cr3t"})", R"({"player_id":"p-17","secret":"redacted"})"},
      {R"({"session":"sess-99"})", R"({"session":"redacted"})"},
      // Nothing to hide: the bytes stay as they came.
      {R"({"balance": 950})", R"({"balance": 950})"},
      {R"({"token": 5})", R"({"token": 5})"},
      {"not json token", "not json token"},
      {R"(["token","secret"])", R"(["token","secret"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(app::RedactReplyBody(c.body), c.kept);
  }
}

// Key order and white space in the JSON do not count, but a changed value does. The 16 characters
// match the length of the settings field in the header. Text that is not JSON has no layout to
// ignore, so even a trailing space gives another fingerprint.
TEST(InputRecording, TheSettingsFingerprintIgnoresLayoutOnly) {
  const std::string a = app::DeploymentSettingsFingerprint(R"({"a": 1, "b": "x"})");
  EXPECT_EQ(a.size(), 16u);
  EXPECT_EQ(app::DeploymentSettingsFingerprint("{\n  \"b\":\"x\",\n  \"a\":1\n}\n"), a);
  EXPECT_NE(app::DeploymentSettingsFingerprint(R"({"a": 2, "b": "x"})"), a);
  EXPECT_NE(app::DeploymentSettingsFingerprint("not json"),
            app::DeploymentSettingsFingerprint("not json "));
}

}  // namespace
