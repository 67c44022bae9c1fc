// The rule for text from outside the game: what is kept of hostile texts,
// and how a log line quotes them.
#include "engine/outside_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Checks two treatments of untrusted strings against tables of raw and expected text.
// CleanOutsideText drops or replaces what must not reach the screen and cuts by characters, while
// LogSafe drops nothing before its cut and spells unsafe bytes out as escapes. Chars and
// HasControl measure cleaned results too large to write out in a table. Expected strings are
// compared byte for byte, so the ellipsis counts as one character but takes three bytes.
const std::string kEllipsis = "\u2026";

/// Code points in valid UTF-8.
size_t Chars(const std::string& s) {
  size_t n = 0;
  // Continuation bytes look like 10xxxxxx, so counting the others counts characters: "日" is three
  // bytes but adds one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool HasControl(const std::string& s) {
  for (unsigned char c : s) {
    // Bytes of multi-byte characters are all 0x80 or above, so they cannot trip this test; a line
    // break does.
    if (c < 0x20 || c == 0x7F) return true;
  }
  return s.find("\xC2\x80") != std::string::npos || s.find("\xE2\x80\xAE") != std::string::npos;
}

TEST(OutsideText, HostileTextsAreCleanedAndCut) {
  struct Case {
    const char* name;
    std::string raw;
    OutsideTextUse use;
    std::string kept;
  };
  // Raw texts holding a NUL pass their length, or the string would end there. Literals are split
  // after \x1b and \x9B where the next character is a hex digit the escape would swallow. Names
  // hold 32 characters, ellipsis included: 40 letters keep 31, while 30 letters plus " bcd" lose
  // the space at the cut and end up with 31 in all.
  const Case cases[] = {
      {"plain", "Pilot 12", OutsideTextUse::kName, "Pilot 12"},
      {"tags stay as written", "<size=1000>BIG", OutsideTextUse::kName, "<size=1000>BIG"},
      {"NUL does not cut", std::string("Ann\0a", 5), OutsideTextUse::kName, "Anna"},
      {"line breaks become one space", "two\r\n\nlines", OutsideTextUse::kLine, "two lines"},
      {"white space folded and trimmed", " \t a   b \n", OutsideTextUse::kLine, "a b"},
      {"colour escape", "\x1b[31mred\x1b[0m", OutsideTextUse::kName, "red"},
      {"title escape", "\x1b]0;owned\x07name", OutsideTextUse::kName, "name"},
      {"title escape ended by ESC \\", "\x1b]2;x\x1b\\ok", OutsideTextUse::kName, "ok"},
      {"two-byte escape",
       "\x1b"
       "cok",
       OutsideTextUse::kName, "ok"},
      {"escape at the end", "ok\x1b", OutsideTextUse::kName, "ok"},
      {"C1 control",
       "a\xC2\x9B"
       "31mb",
       OutsideTextUse::kName, "a31mb"},
      {"bidi override",
       "abc\xE2\x80\xAE"
       "cba",
       OutsideTextUse::kName, "abccba"},
      {"bidi isolate and mark", "\xE2\x81\xA6x\xE2\x81\xA9\xE2\x80\x8F", OutsideTextUse::kName,
       "x"},
      {"invalid bytes replaced", "a\xFF\xC3(b", OutsideTextUse::kName,
       "a\xEF\xBF\xBD\xEF\xBF\xBD(b"},
      {"overlong form replaced", "\xC0\xAF", OutsideTextUse::kName, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"valid UTF-8 kept", "Zoë 日本 🚀", OutsideTextUse::kName, "Zoë 日本 🚀"},
      {"combining marks thinned", "e\xCC\x81\xCC\x81\xCC\x81\xCC\x81", OutsideTextUse::kName,
       "e\xCC\x81\xCC\x81"},
      {"nothing but controls", std::string("\0\x01\x1b[2J", 7), OutsideTextUse::kName, ""},
      {"cut with an ellipsis", std::string(40, 'a'), OutsideTextUse::kName,
       std::string(31, 'a') + kEllipsis},
      {"exactly the cap", std::string(32, 'a'), OutsideTextUse::kName, std::string(32, 'a')},
      {"no space before the ellipsis", std::string(30, 'a') + " bcd", OutsideTextUse::kName,
       std::string(30, 'a') + kEllipsis},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanOutsideText(c.raw, c.use), c.kept) << c.name;
}

TEST(OutsideText, HugeTextsComeOutWithinTheirUsesLength) {
  std::string word(900 * 1024, 'W');
  std::string wide;
  for (int i = 0; i < 50000; ++i) wide += "日";
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "row\n";
  for (OutsideTextUse use :
       {OutsideTextUse::kName, OutsideTextUse::kLine, OutsideTextUse::kParagraph}) {
    for (const std::string* raw : {&word, &wide, &lines}) {
      const std::string kept = CleanOutsideText(*raw, use);
      // Exact equality needs a cut that does not fall just after a space, which would be trimmed.
      // For names the 31 characters kept of the folded rows end on a whole "row".
      EXPECT_EQ(Chars(kept), OutsideTextChars(use));
      EXPECT_EQ(kept.substr(kept.size() - kEllipsis.size()), kEllipsis);
      EXPECT_FALSE(HasControl(kept));
    }
  }
  EXPECT_LT(kOutsideNameChars, kOutsideLineChars);
  EXPECT_LT(kOutsideLineChars, kOutsideParagraphChars);
}

TEST(OutsideText, LogLinesQuoteEscapedAndCut) {
  struct Case {
    const char* name;
    std::string raw;
    std::string logged;
  };
  // Backslashes are doubled so that a typed \n cannot be mistaken for an escaped line break.
  const Case cases[] = {
      {"plain", "refused: bad PIN", "refused: bad PIN"},
      {"forged line", "ok\n[12:00:00.000] [error] forged", "ok\\n[12:00:00.000] [error] forged"},
      {"CR and tab", "a\rb\tc", "a\\rb\\tc"},
      {"backslash doubled", "a\\nb", "a\\\\nb"},
      {"NUL and ESC", std::string("a\0\x1b[2J", 6), "a\\x00\\x1B[2J"},
      {"invalid byte", "a\xFF", "a\\xFF"},
      {"C1 and bidi", "\xC2\x9B\xE2\x80\xAE", "\\u{009B}\\u{202E}"},
      {"UTF-8 kept", "Zoë", "Zoë"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogSafe(c.raw), c.logged) << c.name;

  const std::string huge(900 * 1024, 'x');
  const std::string logged = LogSafe(huge, 100);
  // The limit counts bytes. Below, a limit of 3 falls inside the two-byte é, so the cut moves back
  // to 2 and reports 2 of 4 bytes left.
  EXPECT_EQ(logged,
            std::string(100, 'x') + "\u2026(" + std::to_string(huge.size() - 100) + " more bytes)");
  // A character the cut would halve is left out whole.
  EXPECT_EQ(LogSafe("ab\xC3\xA9", 3), "ab\u2026(2 more bytes)");
}

}  // namespace
