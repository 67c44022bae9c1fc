/*
 * Turns the line-based text of a recorded session into an InputRecording and back again. Reading
 * is strict: ParseInputRecording cuts the text into lines and sends the first eight to Header by
 * position, the rest to EventLine. Small helpers check each word and throw a LineError on a fault,
 * which ParseInputRecording catches and turns into one message with the line number. The Format
 * functions write the same lines, so a change to a line's form has to be made on both sides.
 * FormatRecording merges events and answers by frame, and two functions at the end fingerprint
 * settings and blank credentials in replies.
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

// Thrown by the parsing helpers and caught in ParseInputRecording, which puts the line number in
// front; the message therefore names just the fault. A helper that throws it has to run inside
// that function's try block.
struct LineError {
  std::string message;
};

/// What an error line quotes of a word: at most 32 bytes of it, so a damaged
/// file of any size gives a short line.
std::string Shown(std::string_view word) {
  // The limit is in bytes, so a word of 32 bytes is shown whole and one of 33 is cut.
  constexpr size_t kMaxQuoted = 32;
  if (word.size() <= kMaxQuoted) return std::string(word);
  return fmt::format("{}...\" ({} bytes)", word.substr(0, kMaxQuoted), word.size());
}

/// Splits at single spaces; an empty piece (two spaces, a leading or a
/// trailing one) is a fault, so every line has exactly one spelling.
std::vector<std::string_view> Words(std::string_view line) {
  // The pieces are views into `line`, so they last no longer than the text being parsed. The
  // result holds at least one word, since an empty line throws on its first piece; that is why
  // Header can read words[0] without a check.
  std::vector<std::string_view> words;
  size_t start = 0;
  while (true) {
    size_t end = line.find(' ', start);
    std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
    if (word.empty()) throw LineError{"stray space"};
    words.push_back(word);
    if (end == std::string_view::npos) return words;
    start = end + 1;
  }
}

// Takes the word only when from_chars consumes all of it: "12x" stops at the x and is refused, as
// are a leading '+', a value too large for T and, for an unsigned T, a minus sign. Both `min` and
// `max` are allowed values.
template <typename T>
T Integer(std::string_view word, const char* what, T min, T max) {
  T value{};
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) {
    throw LineError{fmt::format("{} must be a whole number from {} to {}, not \"{}\"", what, min,
                                max, Shown(word))};
  }
  return value;
}

// strtod rather than from_chars: the browser build's C++ library has no
// from_chars for floating point. Only plain decimal notation is taken, so the
// locale's decimal point never comes into it (the game runs in the C locale).
template <typename T>
T Decimal(std::string_view word, const char* what, T min, T max) {
  // The character test keeps out forms strtod would accept, such as "nan", "inf", hexadecimal and
  // leading blanks. A word that passes it can still be malformed: for "--5" strtod converts
  // nothing, `end` stays at the start of the text and the check below refuses it.
  const bool plain = !word.empty() && word.size() < 64 &&
                     word.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
  // A copy is needed because strtod wants a terminating zero, and a view into the middle of a line
  // has none.
  const std::string text(plain ? word : std::string_view{});
  char* end = nullptr;
  T value{};
  if (plain) {
    // A float is parsed directly as a float. Going through double would round twice and could give
    // a neighbouring value, so a position would not read back as the one written.
    if constexpr (std::is_same_v<T, float>) {
      value = std::strtof(text.c_str(), &end);
    } else {
      value = static_cast<T>(std::strtod(text.c_str(), &end));
    }
  }
  // `end` is still null when the word was not plain, so `!plain` has to be tested first. A number
  // too large for T comes back as infinity, which isfinite refuses.
  if (!plain || end != text.c_str() + text.size() || !std::isfinite(value) || value < min ||
      value > max) {
    throw LineError{
        fmt::format("{} must be a number from {} to {}, not \"{}\"", what, min, max, Shown(word))};
  }
  return value;
}

void ExpectCount(const std::vector<std::string_view>& words, size_t count, const char* usage) {
  if (words.size() != count) throw LineError{fmt::format("expected \"{}\"", usage)};
}

// The name is checked before the count, though both faults give the same usage text. A header line
// that is missing or out of place shows up here as the name that was expected.
void ExpectHeader(const std::vector<std::string_view>& words, std::string_view name, size_t count,
                  const char* usage) {
  if (words[0] != name) throw LineError{fmt::format("expected \"{}\"", usage)};
  ExpectCount(words, count, usage);
}

bool Choice(std::string_view word, std::string_view yes, std::string_view no) {
  if (word == yes) return true;
  if (word == no) return false;
  throw LineError{fmt::format("expected \"{}\" or \"{}\", not \"{}\"", yes, no, Shown(word))};
}

// `words` is the whole line, so the frame and the kind are words 0 and 1 and the position starts
// at word 2. Positions may be negative or past the screen's edge, up to kMaxCoordinate either way.
engine::Vec2 Position(const std::vector<std::string_view>& words) {
  ExpectCount(words, 4, "FRAME down|move|up X Y");
  return {Decimal(words[2], "x", -kMaxCoordinate, kMaxCoordinate),
          Decimal(words[3], "y", -kMaxCoordinate, kMaxCoordinate)};
}

// `afterKind` must be a view into `line`, because its offset is found by subtracting the two data
// pointers. An empty view at the very end of the line means no text was given.
std::string Text(std::string_view line, std::string_view afterKind) {
  // The text is a JSON string: any byte sequence of valid UTF-8, escaped.
  const size_t at = static_cast<size_t>(afterKind.data() - line.data());
  if (at >= line.size()) throw LineError{"expected \"FRAME text \\\"...\\\"\""};
  // With exceptions turned off, bad JSON gives a discarded value, which is not a string, so the
  // next check catches it too. Anything but blanks after the closing quote also counts as bad
  // JSON.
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

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Writes four characters for every three bytes and fills the last group with '='. The two bytes
// "Ma" make v = 0x4D6100, whose upper three groups of six bits are 19, 22 and 4, giving "TWE=".
std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise be
    // extended with ones and overwrite the bits of its neighbours.
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                       static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kBase64[(v >> shift) & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The reverse of Base64. Line breaks and blanks are refused like any other character outside the
// alphabet, and an empty text gives an empty result.
std::string FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) throw LineError{"the body64 is not base64"};
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t v = 0;
    int padding = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      const bool last = i + 4 == text.size();
      // Padding is taken in the last group alone, as its fourth character or as its third and
      // fourth together. An '=' anywhere else falls through to the alphabet search, which does not
      // find it. Reading text[i + 3] stays in range because the length is a multiple of four.
      if (c == '=' && last && j >= 2 && (j == 3 || text[i + 3] == '=')) {
        ++padding;
        v <<= 6;
        continue;
      }
      const size_t at = kBase64.find(c);
      if (at == std::string_view::npos || padding > 0) throw LineError{"the body64 is not base64"};
      v = v << 6 | static_cast<uint32_t>(at);
    }
    // Each padding character drops one byte from the end of the group: "TWE=" has one and gives
    // two bytes, "TQ==" has two and gives one.
    out += static_cast<char>(v >> 16 & 255);
    if (padding < 2) out += static_cast<char>(v >> 8 & 255);
    if (padding < 1) out += static_cast<char>(v & 255);
  }
  return out;
}

// Leans on the JSON library for the check: dump in its default strict mode throws on a byte
// sequence that is not valid UTF-8.
bool IsUtf8(std::string_view bytes) {
  try {
    (void)nlohmann::json(std::string(bytes)).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

/// The rest of the line after "FRAME KIND ", or a fault naming `usage`.
std::string_view Rest(std::string_view line, size_t secondSpace, const char* usage) {
  if (secondSpace == std::string_view::npos) throw LineError{fmt::format("expected \"{}\"", usage)};
  return line.substr(secondSpace + 1);
}

// Reads the object of an "http" line. `serial` is set after the checks have passed, so a refused
// line leaves it as it was.
platform::HttpAnswer HttpAnswerOf(std::string_view json, uint64_t& serial) {
  const nlohmann::json v = nlohmann::json::parse(json, nullptr, false);
  if (!v.is_object()) throw LineError{"an http answer must be one JSON object"};
  // Gives a pointer into `v`, or null when the name is absent, so the pointers below are good only
  // while `v` lives.
  auto field = [&v](const char* name) {
    auto it = v.find(name);
    return it == v.end() ? nullptr : &*it;
  };
  const nlohmann::json* n = field("n");
  const nlohmann::json* path = field("path");
  const nlohmann::json* status = field("status");
  const nlohmann::json* reached = field("reached");
  const nlohmann::json* error = field("error");
  const nlohmann::json* body = field("body");
  const nlohmann::json* body64 = field("body64");
  // The library stores a whole number without a sign as unsigned, so this one test turns away -1,
  // 1.0 and "1" alike.
  if (!n || !n->is_number_unsigned() || n->get<uint64_t>() == 0) {
    throw LineError{"an http answer needs its request number \"n\" (1 or more)"};
  }
  if (!status || !status->is_number_integer() || status->get<int64_t>() < 0 ||
      status->get<int64_t>() > 999) {
    throw LineError{"an http answer needs a \"status\" from 0 to 999"};
  }
  // Once the five required names are known to be there, comparing the size is enough to refuse
  // unknown ones: five entries without a body, six with one. A new optional field would have to be
  // added to this count.
  if (!path || !path->is_string() || !reached || !reached->is_boolean() || !error ||
      !error->is_string() || (body && !body->is_string()) || (body64 && !body64->is_string()) ||
      (body && body64) || v.size() != (body || body64 ? 6u : 5u)) {
    throw LineError{
        "an http answer holds \"n\", \"path\", \"status\", \"reached\", \"error\" and one of "
        "\"body\" or \"body64\" (or neither), and nothing else"};
  }
  serial = n->get<uint64_t>();
  platform::HttpAnswer a;
  a.path = path->get<std::string>();
  a.status = static_cast<long>(status->get<int64_t>());
  a.reachedHost = reached->get<bool>();
  a.error = error->get<std::string>();
  if (body) a.body = body->get<std::string>();
  if (body64) a.body = FromBase64(body64->get<std::string>());
  return a;
}

/// A name of letters, digits and "._-" (a build, a scene, a fingerprint).
std::string Name(std::string_view word, const char* what) {
  // No test for an empty name is needed, because Words has already refused empty pieces. The
  // allowed '-' also lets through the lone "-" that FormatRecordingHeader writes when there are no
  // settings.
  if (word.size() > 64 ||
      word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") !=
          std::string_view::npos) {
    throw LineError{fmt::format("{} must be up to 64 letters, digits, '.', '_' or '-', not \"{}\"",
                                what, Shown(word))};
  }
  return std::string(word);
}

// What one line after the header holds. With both flags false it is an input event. `event.frame`
// is filled for answers and the end line as well, and ParseInputRecording relies on that to keep
// the frames in order.
struct Line {
  bool isEnd = false;
  bool isAnswer = false;
  RecordedEvent event;
  RecordedAnswer answer;
};

/// One event or answer line; `lastFrame` is the frame of the line before.
Line EventLine(std::string_view line, int64_t lastFrame) {
  using Kind = RecordedEvent::Kind;
  // Text may contain spaces: only the frame and the kind are split off first.
  const size_t firstSpace = line.find(' ');
  // Stays npos when the line has no second space, as in "3600 end"; substr below then takes the
  // whole line as the head.
  const size_t secondSpace =
      firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
  const std::string_view head = line.substr(0, secondSpace);
  const std::vector<std::string_view> start = Words(head);
  if (start.size() < 2) throw LineError{"expected \"FRAME EVENT ...\""};
  Line out;
  RecordedEvent& e = out.event;
  e.frame = Integer<int64_t>(start[0], "the frame", 0, std::numeric_limits<int32_t>::max());
  // An equal frame is fine, since several things can happen in one frame; only a step back is
  // refused.
  if (e.frame < lastFrame) {
    throw LineError{fmt::format("frame {} comes after frame {}", e.frame, lastFrame)};
  }
  out.answer.frame = e.frame;
  const std::string_view kind = start[1];
  // The kinds "text", "http" and "probe" are handled before the whole line is split, because their
  // JSON may contain spaces that Words would treat as separators or faults.
  if (kind == "text") {
    e.kind = Kind::kText;
    e.text = Text(
        line, line.substr(secondSpace == std::string_view::npos ? line.size() : secondSpace + 1));
    return out;
  }
  if (kind == "http") {
    out.isAnswer = true;
    out.answer.kind = RecordedAnswer::Kind::kHttp;
    out.answer.http = HttpAnswerOf(Rest(line, secondSpace, "FRAME http {...}"), out.answer.serial);
    return out;
  }
  if (kind == "probe") {
    out.isAnswer = true;
    out.answer.kind = RecordedAnswer::Kind::kProbe;
    const std::string_view rest = Rest(line, secondSpace, "FRAME probe ok|failed REASON");
    if (rest == "ok") {
      out.answer.ok = true;
      return out;
    }
    // Comparing seven characters includes the space, so a bare "failed" is refused and substr(7)
    // below starts at the reason, at worst an empty one.
    if (rest.substr(0, 7) != "failed ")
      throw LineError{"expected \"FRAME probe ok|failed REASON\""};
    const nlohmann::json why = nlohmann::json::parse(rest.substr(7), nullptr, false);
    if (!why.is_string()) throw LineError{"a failed probe's reason must be one JSON string"};
    out.answer.error = why.get<std::string>();
    return out;
  }
  // From here on no kind carries free text, so the whole line is split and a stray space anywhere
  // in it is a fault.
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
    // Sides go up to kMaxScreenSide, and whole numbers of that size are held exactly by a float,
    // so the size survives being stored in `at`.
    e.at = {static_cast<float>(ScreenSide(words[2], "the width")),
            static_cast<float>(ScreenSide(words[3], "the height"))};
  } else if (kind == "secret") {
    ExpectCount(words, 3, "FRAME secret text|key|down|up");
    const std::string_view what = words[2];
    if (what == "text") {
      e.kind = Kind::kSecretText;
    } else if (what == "key") {
      e.kind = Kind::kSecretKey;
    } else if (what == "down") {
      e.kind = Kind::kSecretDown;
    } else if (what == "up") {
      e.kind = Kind::kSecretUp;
    } else {
      throw LineError{
          fmt::format("expected \"FRAME secret text|key|down|up\", not \"{}\"", Shown(what))};
    }
  } else if (kind == "network") {
    ExpectCount(words, 3, "FRAME network on|off");
    out.isAnswer = true;
    out.answer.kind = RecordedAnswer::Kind::kNetwork;
    out.answer.ok = Choice(words[2], "on", "off");
  } else if (kind == "ad") {
    ExpectCount(words, 4, "FRAME ad NETWORK loaded|nofill|failed");
    out.isAnswer = true;
    out.answer.kind = RecordedAnswer::Kind::kAd;
    // For an ad answer the `error` field carries the network's name, not a fault;
    // FormatRecordedAnswer reads it back from there.
    out.answer.error = Name(words[2], "the ad network");
    using End = platform::ads::AdAnswerTap::LoadEnd;
    if (words[3] == "loaded") {
      out.answer.adEnd = End::kLoaded;
    } else if (words[3] == "nofill") {
      out.answer.adEnd = End::kNoFill;
    } else if (words[3] == "failed") {
      out.answer.adEnd = End::kFailed;
    } else {
      throw LineError{"expected \"FRAME ad NETWORK loaded|nofill|failed\""};
    }
  } else if (kind == "end") {
    ExpectCount(words, 2, "FRAME end");
    out.isEnd = true;
  } else {
    throw LineError{fmt::format("unknown event \"{}\"", Shown(kind))};
  }
  return out;
}

// Has to equal the number of cases in Header and of lines FormatRecordingHeader writes. With a
// smaller value, the last header lines would be read as events.
constexpr int kHeaderLines = 8;

// Fills `r` from the header line at place `index`, counted from 0. The order is fixed, so each
// case knows which name to expect.
void Header(InputRecording& r, int index, std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  switch (index) {
    case 0: {
      // Checked before the word count, so that some other kind of file is reported as not being a
      // recording instead of as a badly written first line.
      if (words[0] != kMagic)
        throw LineError{"not an input recording (no \"nimbora-input-recording\" line)"};
      ExpectCount(words, 2, "nimbora-input-recording VERSION");
      const int version = Integer<int>(words[1], "the version", 1, 1000000);
      if (version != InputRecording::kVersion) {
        throw LineError{fmt::format(
            "format {} is not supported (this game plays format {}): record the session again",
            version, InputRecording::kVersion)};
      }
      return;
    }
    case 1:
      ExpectHeader(words, "build", 2, "build VERSION");
      r.build = Name(words[1], "the build");
      // Refused here, before any event is read. The comparison is exact, so "0.1" and "0.1.0" are
      // different builds.
      if (r.build != ThisBuild()) {
        throw LineError{
            fmt::format("recorded by build {}, and this is build {}: record the session again",
                        r.build, ThisBuild())};
      }
      return;
    case 2:
      ExpectHeader(words, "seed", 2, "seed N");
      r.seed = Integer<uint64_t>(words[1], "the seed", 0, std::numeric_limits<uint64_t>::max());
      return;
    case 3:
      ExpectHeader(words, "wall-clock", 2, "wall-clock SECONDS");
      r.wallClockStart = Decimal<double>(words[1], "the wall clock", 0.0, 1.0e11);
      return;
    case 4:
      ExpectHeader(words, "screen", 3, "screen WIDTH HEIGHT");
      r.screenWidth = ScreenSide(words[1], "the width");
      r.screenHeight = ScreenSide(words[2], "the height");
      return;
    case 5:
      ExpectHeader(words, "scene", 2, "scene NAME");
      r.scene = Name(words[1], "the scene");
      return;
    case 6:
      ExpectHeader(words, "autostart", 2, "autostart classic|challenge|none");
      if (words[1] != "classic" && words[1] != "challenge" && words[1] != "none") {
        throw LineError{"expected \"autostart classic|challenge|none\""};
      }
      // "none" is kept as an empty string, and FormatRecordingHeader turns the empty string back
      // into "none".
      r.autostart = words[1] == "none" ? "" : std::string(words[1]);
      return;
    case 7:
      ExpectHeader(words, "settings", 2, "settings FINGERPRINT");
      r.settings = Name(words[1], "the settings fingerprint");
      return;
  }
}

// The 64-bit FNV-1a hash: XOR the byte in, then multiply, with overflow wrapping as unsigned
// arithmetic does. The cast gives the same result whether or not char is signed. Any change here
// changes the fingerprint of unchanged settings, so older recordings would no longer match them.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

// The version has to satisfy Name (up to 64 letters, digits, '.', '_' or '-'), or the reader would
// refuse recordings made by its own build.
std::string_view ThisBuild() {
  return NIMBORA_VERSION;
}

// Parses the whole text or nothing: `r` is local and returned at the end, so a fault on a late
// line leaves the caller without a partial recording.
std::optional<InputRecording> ParseInputRecording(std::string_view text, std::string& error) {
  InputRecording r;
  int lineNumber = 0;
  int headerLines = 0;
  int64_t lastFrame = 0;
  try {
    if (text.size() > InputRecording::kMaxFileBytes) {
      throw LineError{
          fmt::format("the recording is larger than {} MiB", InputRecording::kMaxFileBytes >> 20)};
    }
    while (!text.empty()) {
      ++lineNumber;
      const size_t newline = text.find('\n');
      // A line counts only with its line end. Without this rule "80 screen 1080 1920" cut off
      // after "19" would pass as a screen 19 pixels high.
      if (newline == std::string_view::npos) throw LineError{"the last line has no line end"};
      const std::string_view line = text.substr(0, newline);
      text.remove_prefix(newline + 1);
      // Refuses files with Windows line ends, and applies to comment lines too, since it comes
      // before they are skipped.
      if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos) {
        throw LineError{"stray control character"};
      }
      // The first line must be the format line, so comments are accepted only after it. As this
      // comes before the check for the end line, comments may also follow "end".
      if (headerLines > 0 && !line.empty() && line[0] == '#') continue;
      if (line.empty()) throw LineError{"empty line"};
      if (r.endFrame) throw LineError{"nothing may follow the end line"};
      if (headerLines < kHeaderLines) {
        // The counter is raised after its value is passed, so Header sees 0 to 7. Skipped comments
        // do not move it, and they may stand between header lines.
        Header(r, headerLines++, line);
        continue;
      }
      Line item = EventLine(line, lastFrame);
      // Taken from `event` for every kind of line, so events, answers and the end line share one
      // order of frames.
      lastFrame = item.event.frame;
      if (item.isEnd) {
        r.endFrame = item.event.frame;
      } else if (item.isAnswer) {
        // The limits bound the memory used, since a short line of text grows into a much larger
        // struct.
        if (r.answers.size() >= InputRecording::kMaxAnswers) {
          throw LineError{fmt::format("more than {} outside answers", InputRecording::kMaxAnswers)};
        }
        r.answers.push_back(std::move(item.answer));
      } else {
        if (r.events.size() >= InputRecording::kMaxEvents) {
          throw LineError{fmt::format("more than {} input events", InputRecording::kMaxEvents)};
        }
        r.events.push_back(std::move(item.event));
      }
    }
    if (headerLines < kHeaderLines) {
      ++lineNumber;
      throw LineError{"the recording ends inside its header"};
    }
  } catch (const LineError& e) {
    error = fmt::format("line {}: {}", lineNumber, e.message);
    return std::nullopt;
  }
  return r;
}

std::optional<InputRecording> LoadInputRecording(const std::string& path, std::string& error) {
  // Binary mode keeps the bytes as they are on platforms that translate line ends, so the parser
  // sees a '\r' and the size check counts real bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot open the input recording {}", path);
    return std::nullopt;
  }
  // Read in pieces up to one byte past the cap: a device that never ends
  // (/dev/zero) or a huge file is refused without holding it in memory.
  std::string text;
  char buffer[1 << 16];
  // The `<=` lets a file of exactly the limit be read once more, which tells it from a longer one.
  // The text can pass the limit by up to one buffer of 64 KiB before the loop stops.
  while (in && text.size() <= InputRecording::kMaxFileBytes) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and sets the fail state, yet its bytes count: gcount
    // tells how many arrived, and the loop ends after they are added.
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end also sets the fail state, so bad() is what sets a real read error apart from
  // a normal finish.
  if (in.bad()) {
    error = fmt::format("cannot read the input recording {}", path);
    return std::nullopt;
  }
  if (text.size() > InputRecording::kMaxFileBytes) {
    error = fmt::format("input recording {} is larger than {} MiB", path,
                        InputRecording::kMaxFileBytes >> 20);
    return std::nullopt;
  }
  std::string lineError;
  std::optional<InputRecording> r = ParseInputRecording(text, lineError);
  if (!r) error = fmt::format("input recording {} {}", path, lineError);
  return r;
}

// Writes the lines in the order Header expects them. An empty settings value becomes "-", because
// nothing after the space would be refused as a stray space; it reads back as "-", not as empty.
std::string FormatRecordingHeader(const InputRecording& r) {
  return fmt::format(
      "{} {}\nbuild {}\nseed {}\nwall-clock {}\nscreen {} {}\nscene {}\nautostart {}\nsettings "
      "{}\n",
      kMagic, InputRecording::kVersion, r.build.empty() ? ThisBuild() : r.build, r.seed,
      r.wallClockStart, r.screenWidth, r.screenHeight, r.scene,
      r.autostart.empty() ? "none" : r.autostart, r.settings.empty() ? "-" : r.settings);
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
      // Written as whole numbers because the reader takes screen sides as integers; a fraction
      // would be cut off.
      return fmt::format("{} screen {} {}\n", e.frame, static_cast<int>(e.at.x),
                         static_cast<int>(e.at.y));
    case Kind::kSecretText:
      return fmt::format("{} secret text\n", e.frame);
    case Kind::kSecretKey:
      return fmt::format("{} secret key\n", e.frame);
    case Kind::kSecretDown:
      return fmt::format("{} secret down\n", e.frame);
    case Kind::kSecretUp:
      return fmt::format("{} secret up\n", e.frame);
  }
  return {};
}

std::string FormatRecordedAnswer(const RecordedAnswer& a) {
  using Kind = RecordedAnswer::Kind;
  // The same one-line JSON form as for typed text. It brings its own quotes, so the formats below
  // add none around it.
  auto text = [](const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  };
  switch (a.kind) {
    case Kind::kNetwork:
      return fmt::format("{} network {}\n", a.frame, a.ok ? "on" : "off");
    case Kind::kAd: {
      using End = platform::ads::AdAnswerTap::LoadEnd;
      return fmt::format("{} ad {} {}\n", a.frame, a.error,
                         a.adEnd == End::kLoaded   ? "loaded"
                         : a.adEnd == End::kNoFill ? "nofill"
                                                   : "failed");
    }
    case Kind::kProbe:
      return a.ok ? fmt::format("{} probe ok\n", a.frame)
                  : fmt::format("{} probe failed {}\n", a.frame, text(a.error));
    case Kind::kHttp: {
      // Fields in a fixed order, so the same answer is always the same line.
      std::string line =
          fmt::format("{} http {{\"n\":{},\"path\":{},\"status\":{},\"reached\":{},\"error\":{}",
                      a.frame, a.serial, text(a.http.path), a.http.status,
                      a.http.reachedHost ? "true" : "false", text(a.http.error));
      // An empty body is left out, and the reader gives back an empty body when neither field is
      // there.
      if (!a.http.body.empty()) {
        // Has to be decided before writing: `text` would replace invalid bytes and change the
        // body, while base64 keeps an image or other binary reply byte for byte.
        if (IsUtf8(a.http.body)) {
          line += ",\"body\":" + text(a.http.body);
        } else {
          line += ",\"body64\":\"" + Base64(a.http.body) + "\"";
        }
      }
      return line + "}\n";
    }
  }
  return {};
}

// `frames` must not be below the frame of the last line written, or the reader refuses the end
// line for going back.
std::string FormatRecordingEnd(int64_t frames) {
  return fmt::format("{} end\n", frames);
}

// Expects `events` and `answers` each to be in frame order already, as the parser leaves them; it
// merges the two lists and does not sort.
std::string FormatRecording(const InputRecording& r) {
  std::string text = FormatRecordingHeader(r);
  size_t answer = 0;
  for (const RecordedEvent& e : r.events) {
    // The strict `<` puts events first within a frame. With events on frames 3 and 5 and answers
    // on the same two, the output is event 3, answer 3, event 5, answer 5, the last one written by
    // the loop after this one.
    for (; answer < r.answers.size() && r.answers[answer].frame < e.frame; ++answer) {
      text += FormatRecordedAnswer(r.answers[answer]);
    }
    text += FormatRecordedEvent(e);
  }
  for (; answer < r.answers.size(); ++answer) text += FormatRecordedAnswer(r.answers[answer]);
  if (r.endFrame) text += FormatRecordingEnd(*r.endFrame);
  return text;
}

// Hashes the value written back out, not the file's bytes. The library keeps object keys sorted,
// so {"b":1, "a":2} and {"a":2,"b":1} both become {"a":2,"b":1} and get the same digits.
std::string DeploymentSettingsFingerprint(std::string_view json) {
  const nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
  const uint64_t h = value.is_discarded() ? Fnv1a(json) : Fnv1a(value.dump());
  return fmt::format("{:016x}", h);
}

// Uses ordered_json so that the fields keep their order in the reply: {"user":1,"token":"abc"}
// becomes {"user":1,"token":"redacted"}.
std::string RedactReplyBody(const std::string& body) {
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(body, nullptr, false);
  if (!value.is_object()) return body;
  bool changed = false;
  for (const char* name : {"token", "secret", "session"}) {
    auto it = value.find(name);
    if (it != value.end() && it->is_string()) {
      *it = "redacted";
      changed = true;
    }
  }
  // Writing the value out again drops the original spacing, so a body in which nothing was
  // replaced is returned byte for byte instead.
  return changed ? value.dump() : body;
}

}  // namespace app
