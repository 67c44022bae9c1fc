// The input recording file: what the recorder writes reads back as the same
// events, and every kind of damage is refused with its line and the fault.
#include "app/replay/input_recording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::InputRecording;
using app::RecordedEvent;
using Kind = RecordedEvent::Kind;

const std::string kHeader =
    "nimbora-input-recording 1\nseed 42\nwall-clock 1798000000.5\nscreen 540 960\n";

// Leaves the other fields at their defaults. The round trip compares those as well, so a value
// leaking from one kind of event into another shows up.
RecordedEvent Ev(int64_t frame, Kind kind) {
  RecordedEvent e;
  e.frame = frame;
  e.kind = kind;
  return e;
}

TEST(InputRecording, WrittenEventsReadBackTheSame) {
  InputRecording r;
  // The largest unsigned 64-bit value, which would be lost if the seed passed through a signed
  // integer or a double.
  r.seed = 18446744073709551615ull;
  // The fraction is 1/16, which a double holds exactly, so the comparison below can be exact if
  // enough digits are written.
  r.wallClockStart = 1798123456.0625;
  r.screenWidth = 1080;
  r.screenHeight = 1920;
  std::string text = app::FormatRecordingHeader(r);
  std::vector<RecordedEvent> events;
  RecordedEvent down = Ev(1, Kind::kDown);
  down.at = {270.123456f, -3.5f};  // a mouse dragged past the window's edge
  RecordedEvent move = Ev(1, Kind::kMove);
  // The y value is the nearest float below 960; printed with six significant digits it would come
  // back as 960.
  move.at = {1.0e-7f, 959.99994f};
  RecordedEvent up = Ev(2, Kind::kUp);
  up.at = {0, 0};
  RecordedEvent key = Ev(5, Kind::kKey);
  key.key = 1073742094;  // the phone's back key
  RecordedEvent typed = Ev(9, Kind::kText);
  // Covers what quoting has to handle: quotes, a backslash, a line break that must not split the
  // event's line, and characters of two and three bytes.
  typed.text = "a \"quoted\" \\ line\nwith \xc3\xa9 and \xe2\x82\xac";
  RecordedEvent lost = Ev(9, Kind::kFocus);
  RecordedEvent gained = Ev(10, Kind::kFocus);
  gained.on = true;
  RecordedEvent away = Ev(11, Kind::kBackground);
  away.on = true;
  RecordedEvent back = Ev(12, Kind::kBackground);
  RecordedEvent screen = Ev(13, Kind::kScreen);
  // A screen event carries its width and height in the same field as a pointer position.
  screen.at = {720, 1280};
  // Frames may repeat, as 1 and 9 do here, but must not go down, or the parser refuses the file.
  events = {down, move, up, key, typed, lost, gained, away, back, screen};
  for (const RecordedEvent& e : events) text += app::FormatRecordedEvent(e);
  text += app::FormatRecordingEnd(99);

  std::string error;
  std::optional<InputRecording> read = app::ParseInputRecording(text, error);
  // Must stop the test on failure, because the lines below dereference the result.
  ASSERT_TRUE(read) << error << "\n" << text;
  EXPECT_EQ(read->seed, r.seed);
  EXPECT_EQ(read->wallClockStart, r.wallClockStart);
  EXPECT_EQ(read->screenWidth, 1080);
  EXPECT_EQ(read->screenHeight, 1920);
  EXPECT_EQ(read->endFrame, 99);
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

TEST(InputRecording, ASessionCutShortByACrashStillReads) {
  std::string error;
  auto r = app::ParseInputRecording(kHeader + "# the game died here\n3 down 1 2\n", error);
  ASSERT_TRUE(r) << error;
  // Without an end line there is no end frame, yet the event before the cut is kept and the
  // comment line is skipped.
  EXPECT_FALSE(r->endFrame);
  EXPECT_EQ(r->events.size(), 1u);
}

TEST(InputRecording, DamageIsRefusedWithTheLineAndTheFault) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "line 1: the recording ends inside its header"},
      {"hello\n", "line 1: not an input recording"},
      {"nimbora-input-recording 2\n", "line 1: version 2 is not supported"},
      {"nimbora-input-recording 1\nseed -1\n", "line 2: the seed must be a whole number"},
      {"nimbora-input-recording 1\nscreen 540 960\n", "line 2: expected \"seed N\""},
      {"nimbora-input-recording 1\nseed 1\nwall-clock nan\n", "line 3: the wall clock must be"},
      {"nimbora-input-recording 1\nseed 1\nwall-clock 5\nscreen 0 960\n", "line 4: the width"},
      {"nimbora-input-recording 1\nseed 1\nwall-clock 5\n", "line 4: the recording ends inside"},
      {kHeader + "3 down 1 2", "line 5: the last line has no line end"},
      {kHeader + "3 down 1 2\r\n", "line 5: stray control character"},
      {kHeader + "3  down 1 2\n", "line 5: stray space"},
      {kHeader + "3 down 1 2 \n", "line 5: stray space"},
      {kHeader + "\n", "line 5: empty line"},
      {kHeader + "3 jump 1 2\n", "line 5: unknown event \"jump\""},
      {kHeader + "-3 down 1 2\n", "line 5: the frame must be a whole number"},
      {kHeader + "3x down 1 2\n", "line 5: the frame must be"},
      {kHeader + "5 key 27\n4 key 27\n", "line 6: frame 4 comes after frame 5"},
      {kHeader + "3 down 1\n", "line 5: expected \"FRAME down|move|up X Y\""},
      {kHeader + "3 move 1 inf\n", "line 5: y must be a number"},
      {kHeader + "3 move 1e30 2\n", "line 5: x must be a number"},
      {kHeader + "3 key abc\n", "line 5: the key code must be"},
      {kHeader + "3 focus maybe\n", "line 5: expected \"gained\" or \"lost\""},
      {kHeader + "3 background\n", "line 5: expected \"FRAME background enter|leave\""},
      {kHeader + "3 text abc\n", "line 5: the text must be one JSON string"},
      {kHeader + "3 text \"\"\n", "line 5: the text must hold 1 to"},
      {kHeader + "3 text \"a\" \"b\"\n", "line 5: the text must be one JSON string"},
      {kHeader + "3 text \"\xff\"\n", "line 5: the text must be one JSON string"},
      {kHeader + "3 screen 540 99999\n", "line 5: the height must be"},
      {kHeader + "9 end\n10 key 27\n", "line 6: nothing may follow the end line"},
      {kHeader + "9 end\n# a note\n", ""},
      {std::string("nimbora-input-recording 1\0\n", 27), "line 1: stray control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<InputRecording> r = app::ParseInputRecording(c.text, error);
    // A case without an expected error must parse. It needs its own branch, since every message
    // starts with the empty string.
    if (c.error.empty()) {
      EXPECT_TRUE(r) << error;
      continue;
    }
    EXPECT_FALSE(r);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(InputRecording, AMissingFileIsNamed) {
  std::string error;
  // The message must repeat the path as it was given, so the user can see which file failed to
  // open.
  EXPECT_FALSE(app::LoadInputRecording("/nonexistent/session.rec", error));
  EXPECT_EQ(error, "cannot open the input recording /nonexistent/session.rec");
}

}  // namespace
