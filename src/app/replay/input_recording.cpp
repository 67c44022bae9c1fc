/*
 * Reads and writes the text form of an input recording: four header lines, then events in frame
 * order, then an optional end line. Loading reads the whole file and hands it to the parser, which
 * takes one line at a time and passes it to the header or the event reader. Their helpers throw a
 * LineError at the first fault; the parser catches it, adds the line number and returns nothing.
 * The Format functions write the same grammar, so a change to a line's form has to be made on both
 * sides.
 */
#include "app/replay/input_recording.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

namespace app {

namespace {

constexpr std::string_view kMagic = "nimbora-input-recording";
/// Pointer positions further than this outside the screen are damage, not a
/// mouse dragged past the window's edge.
constexpr float kMaxCoordinate = 1.0e6f;

// Thrown by the line helpers without a position; ParseInputRecording catches it and puts the line
// number in front.
struct LineError {
  std::string message;
};

/// Splits at single spaces; an empty piece (two spaces, a leading or a
/// trailing one) is a fault, so every line has exactly one spelling.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (true) {
    size_t end = line.find(' ', start);
    // With no space left, npos as the length takes the rest of the line. "12 key 27" gives "12",
    // "key" and "27". An empty line throws here too, so the returned list has at least one word.
    std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
    if (word.empty()) throw LineError{"stray space"};
    words.push_back(word);
    if (end == std::string_view::npos) return words;
    start = end + 1;
  }
}

// from_chars skips no spaces and takes no plus sign, and a number too large for T comes back as an
// error instead of wrapping. Comparing `end` with the word's end refuses a half-read word such as
// "12x".
template <typename T>
T Integer(std::string_view word, const char* what, T min, T max) {
  T value{};
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) {
    throw LineError{
        fmt::format("{} must be a whole number from {} to {}, not \"{}\"", what, min, max, word)};
  }
  return value;
}

// strtod rather than from_chars: the browser build's C++ library has no
// from_chars for floating point. Only plain decimal notation is taken, so the
// locale's decimal point never comes into it (the game runs in the C locale).
template <typename T>
T Decimal(std::string_view word, const char* what, T min, T max) {
  // The character filter keeps out forms strtod would accept, such as "inf", "nan" and
  // hexadecimal.
  const bool plain = !word.empty() && word.size() < 64 &&
                     word.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
  // strtod needs a terminating zero, which a view into the middle of a line does not have, hence
  // the copy.
  const std::string text(plain ? word : std::string_view{});
  char* end = nullptr;
  T value{};
  if (plain) {
    // A float is read with strtof so it is rounded once; going through double could round twice
    // and miss the recorded value.
    if constexpr (std::is_same_v<T, float>) {
      value = std::strtof(text.c_str(), &end);
    } else {
      value = static_cast<T>(std::strtod(text.c_str(), &end));
    }
  }
  // The filter lets through words such as "1-2" or "1e", which strtod reads only in part; the end
  // check refuses those. "1e999" overflows to infinity and fails isfinite.
  if (!plain || end != text.c_str() + text.size() || !std::isfinite(value) || value < min ||
      value > max) {
    throw LineError{
        fmt::format("{} must be a number from {} to {}, not \"{}\"", what, min, max, word)};
  }
  return value;
}

void ExpectCount(const std::vector<std::string_view>& words, size_t count, const char* usage) {
  if (words.size() != count) throw LineError{fmt::format("expected \"{}\"", usage)};
}

// `words` must not be empty, which Words guarantees. A wrong name and a wrong number of words give
// the same usage message.
void ExpectHeader(const std::vector<std::string_view>& words, std::string_view name, size_t count,
                  const char* usage) {
  if (words[0] != name) throw LineError{fmt::format("expected \"{}\"", usage)};
  ExpectCount(words, count, usage);
}

bool Choice(std::string_view word, std::string_view yes, std::string_view no) {
  if (word == yes) return true;
  if (word == no) return false;
  throw LineError{fmt::format("expected \"{}\" or \"{}\", not \"{}\"", yes, no, word)};
}

// Takes all the words of the line, frame and kind included, so X and Y are the third and fourth.
engine::Vec2 Position(const std::vector<std::string_view>& words) {
  ExpectCount(words, 4, "FRAME down|move|up X Y");
  return {Decimal(words[2], "x", -kMaxCoordinate, kMaxCoordinate),
          Decimal(words[3], "y", -kMaxCoordinate, kMaxCoordinate)};
}

// `afterKind` must be a view into `line`: its offset is found by subtracting the two data
// pointers. For "5 text" the offset equals the line's length, 6, and the missing text is reported.
std::string Text(std::string_view line, std::string_view afterKind) {
  // The text is a JSON string: any byte sequence of valid UTF-8, escaped.
  const size_t at = static_cast<size_t>(afterKind.data() - line.data());
  if (at >= line.size()) throw LineError{"expected \"FRAME text \\\"...\\\"\""};
  // With exceptions turned off, malformed JSON or anything after the closing quote gives a
  // discarded value, which is not a string and so fails the next check.
  nlohmann::json value = nlohmann::json::parse(line.substr(at), nullptr, false);
  if (!value.is_string()) throw LineError{"the text must be one JSON string"};
  std::string text = value.get<std::string>();
  if (text.empty() || text.size() > InputRecording::kMaxTextBytes) {
    throw LineError{fmt::format("the text must hold 1 to {} bytes", InputRecording::kMaxTextBytes)};
  }
  return text;
}

int ScreenSide(std::string_view word, const char* what) {
  return Integer<int>(word, what, 1, InputRecording::kMaxScreenSide);
}

/// One event line; `lastFrame` is the frame of the line before.
RecordedEvent Event(std::string_view line, int64_t lastFrame, bool& isEnd) {
  using Kind = RecordedEvent::Kind;
  // Text may contain spaces: only the frame and the kind are split off first.
  const size_t firstSpace = line.find(' ');
  // In `7 text "a b"` the spaces are at 1 and 6, so the head is "7 text" and the quoted part stays
  // whole. "40 end" has no second space, and the head is the full line.
  const size_t secondSpace =
      firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
  const std::string_view head = line.substr(0, secondSpace);
  const std::vector<std::string_view> start = Words(head);
  if (start.size() < 2) throw LineError{"expected \"FRAME EVENT ...\""};
  isEnd = false;
  RecordedEvent e;
  // The limit of int32 lets the end frame fit the int that the program uses for its number of
  // frames.
  e.frame = Integer<int64_t>(start[0], "the frame", 0, std::numeric_limits<int32_t>::max());
  // Equal frames are allowed, since one frame can bring several events; only going back is a
  // fault.
  if (e.frame < lastFrame) {
    throw LineError{fmt::format("frame {} comes after frame {}", e.frame, lastFrame)};
  }
  const std::string_view kind = start[1];
  if (kind == "text") {
    e.kind = Kind::kText;
    e.text = Text(
        line, line.substr(secondSpace == std::string_view::npos ? line.size() : secondSpace + 1));
    return e;
  }
  // The other kinds hold no free text, so the full line is split and stray spaces anywhere in it
  // are refused.
  const std::vector<std::string_view> words = Words(line);
  if (kind == "down" || kind == "move" || kind == "up") {
    e.kind = kind == "down" ? Kind::kDown : kind == "move" ? Kind::kMove : Kind::kUp;
    e.at = Position(words);
  } else if (kind == "key") {
    ExpectCount(words, 3, "FRAME key CODE");
    e.kind = Kind::kKey;
    e.key = Integer<int>(words[2], "the key code", 0, std::numeric_limits<int>::max());
  } else if (kind == "focus") {
    ExpectCount(words, 3, "FRAME focus gained|lost");
    e.kind = Kind::kFocus;
    e.on = Choice(words[2], "gained", "lost");
  } else if (kind == "background") {
    ExpectCount(words, 3, "FRAME background enter|leave");
    e.kind = Kind::kBackground;
    e.on = Choice(words[2], "enter", "leave");
  } else if (kind == "screen") {
    ExpectCount(words, 4, "FRAME screen WIDTH HEIGHT");
    e.kind = Kind::kScreen;
    e.at = {static_cast<float>(ScreenSide(words[2], "the width")),
            static_cast<float>(ScreenSide(words[3], "the height"))};
  } else if (kind == "end") {
    // An end line has no kind of its own: `e.kind` keeps its default, and the caller must look at
    // `isEnd` and use only the frame.
    ExpectCount(words, 2, "FRAME end");
    isEnd = true;
  } else {
    throw LineError{fmt::format("unknown event \"{}\"", kind)};
  }
  return e;
}

// `index` counts header lines from 0, and the order is fixed. The version comes first, so a
// recording of another version is refused before its remaining lines are interpreted.
void Header(InputRecording& r, int index, std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  switch (index) {
    case 0: {
      if (words[0] != kMagic)
        throw LineError{"not an input recording (no \"nimbora-input-recording\" line)"};
      ExpectCount(words, 2, "nimbora-input-recording VERSION");
      const int version = Integer<int>(words[1], "the version", 1, 1000000);
      if (version != InputRecording::kVersion) {
        throw LineError{fmt::format("version {} is not supported (this game reads version {})",
                                    version, InputRecording::kVersion)};
      }
      return;
    }
    case 1:
      ExpectHeader(words, "seed", 2, "seed N");
      r.seed = Integer<uint64_t>(words[1], "the seed", 0, std::numeric_limits<uint64_t>::max());
      return;
    case 2:
      ExpectHeader(words, "wall-clock", 2, "wall-clock SECONDS");
      r.wallClockStart = Decimal<double>(words[1], "the wall clock", 0.0, 1.0e11);
      return;
    case 3:
      ExpectHeader(words, "screen", 3, "screen WIDTH HEIGHT");
      r.screenWidth = ScreenSide(words[1], "the width");
      r.screenHeight = ScreenSide(words[2], "the height");
      return;
  }
}

}  // namespace

// `error` is set only on failure, and nothing of a partly read recording is returned. A missing
// end line is not a fault: `endFrame` then stays empty, and the caller decides what to do.
std::optional<InputRecording> ParseInputRecording(std::string_view text, std::string& error) {
  InputRecording r;
  int lineNumber = 0;
  int headerLines = 0;
  int64_t lastFrame = 0;
  try {
    while (!text.empty()) {
      ++lineNumber;
      const size_t newline = text.find('\n');
      // Each line needs its newline, the last one too; otherwise a number cut short, such as "12"
      // left of "120", could pass for a complete one.
      if (newline == std::string_view::npos) throw LineError{"the last line has no line end"};
      const std::string_view line = text.substr(0, newline);
      text.remove_prefix(newline + 1);
      if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos) {
        throw LineError{"stray control character"};
      }
      // Comment lines are skipped anywhere after the first line, even between header lines or
      // after the end line. The first must be the recording's name and version. Skipped lines
      // still count towards the line number.
      if (headerLines > 0 && !line.empty() && line[0] == '#') continue;
      if (line.empty()) throw LineError{"empty line"};
      if (r.endFrame) throw LineError{"nothing may follow the end line"};
      if (headerLines < 4) {
        Header(r, headerLines++, line);
        continue;
      }
      bool isEnd = false;
      RecordedEvent e = Event(line, lastFrame, isEnd);
      // Updated before the end line is told apart, and Event checks that line's frame as well, so
      // the end cannot lie before the last event.
      lastFrame = e.frame;
      if (isEnd) {
        r.endFrame = e.frame;
      } else {
        r.events.push_back(std::move(e));
      }
    }
    if (headerLines < 4) {
      ++lineNumber;
      throw LineError{"the recording ends inside its header"};
    }
  } catch (const LineError& e) {
    error = fmt::format("line {}: {}", lineNumber, e.message);
    return std::nullopt;
  }
  return r;
}

// Opened in binary so that line ends reach the parser unchanged; a carriage return is then refused
// on every platform.
std::optional<InputRecording> LoadInputRecording(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot open the input recording {}", path);
    return std::nullopt;
  }
  std::ostringstream text;
  // For an empty file this sets the fail state of `text`, not of `in`, so it is not taken for a
  // read error; the parser reports the missing header instead.
  text << in.rdbuf();
  if (in.bad()) {
    error = fmt::format("cannot read the input recording {}", path);
    return std::nullopt;
  }
  std::string lineError;
  std::optional<InputRecording> r = ParseInputRecording(text.str(), lineError);
  if (!r) error = fmt::format("input recording {} {}", path, lineError);
  return r;
}

// The lines must keep the order in which Header expects them. The wall clock is written in the
// shortest form that reads back as the same double.
std::string FormatRecordingHeader(const InputRecording& r) {
  return fmt::format("{} {}\nseed {}\nwall-clock {}\nscreen {} {}\n", kMagic,
                     InputRecording::kVersion, r.seed, r.wallClockStart, r.screenWidth,
                     r.screenHeight);
}

std::string FormatRecordedEvent(const RecordedEvent& e) {
  using Kind = RecordedEvent::Kind;
  // fmt writes the shortest text that reads back as the same float.
  switch (e.kind) {
    case Kind::kDown:
      return fmt::format("{} down {} {}\n", e.frame, e.at.x, e.at.y);
    case Kind::kMove:
      return fmt::format("{} move {} {}\n", e.frame, e.at.x, e.at.y);
    case Kind::kUp:
      return fmt::format("{} up {} {}\n", e.frame, e.at.x, e.at.y);
    case Kind::kKey:
      return fmt::format("{} key {}\n", e.frame, e.key);
    case Kind::kText:
      return fmt::format(
          "{} text {}\n", e.frame,
          nlohmann::json(e.text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
    case Kind::kFocus:
      return fmt::format("{} focus {}\n", e.frame, e.on ? "gained" : "lost");
    case Kind::kBackground:
      return fmt::format("{} background {}\n", e.frame, e.on ? "enter" : "leave");
    case Kind::kScreen:
      // The sides are held as floats in `at` but read back as whole numbers, so they are cast
      // before printing.
      return fmt::format("{} screen {} {}\n", e.frame, static_cast<int>(e.at.x),
                         static_cast<int>(e.at.y));
  }
  // Reached only when `kind` holds none of the values above; the event then adds nothing to the
  // file.
  return {};
}

// A replay run without a frame count of its own takes `frames` as the number of frames to run, and
// refuses one below 1.
std::string FormatRecordingEnd(int64_t frames) {
  return fmt::format("{} end\n", frames);
}

}  // namespace app
