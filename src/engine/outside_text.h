#pragma once
// The one rule for text that comes from outside the game (a server's reply,
// a file another program wrote): it is cut to a length fit for its use, its
// control characters are taken out, and it is shown as plain text (a label
// showing it sets `richText = false` and `keepInside = true`, so tags are
// painted as written and nothing leaves the label's rectangle). Logged, it
// goes through `LogSafe`, which escapes and cuts it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// What an outside text is for, which decides how much of it is kept.
enum class OutsideTextUse {
  /// A player's name on a leaderboard row, a reward's type.
  kName,
  /// A one-line message under a field or on a button.
  kLine,
  /// A message of a few lines in a panel.
  kParagraph,
};

/// The most characters (code points, the ellipsis included) kept per use.
inline constexpr size_t kOutsideNameChars = 32;
inline constexpr size_t kOutsideLineChars = 160;
inline constexpr size_t kOutsideParagraphChars = 600;
/// The most bytes of a text that a log line quotes.
inline constexpr size_t kLogQuoteBytes = 200;

size_t OutsideTextChars(OutsideTextUse use);

/// `raw` made fit to keep and show: valid UTF-8 (each invalid byte becomes
/// U+FFFD), with no NUL or other C0 and C1 controls, no terminal escape
/// sequences, no bidi overrides or isolates; line breaks and tabs become one
/// space, runs of white space one space, none at either end; at most two
/// combining marks on a letter; at most `OutsideTextChars(use)` characters,
/// the last of them "…" when the text was longer.
std::string CleanOutsideText(std::string_view raw, OutsideTextUse use);

/// Kilobytes enough for any sign-in token, id or secret a service hands out.
inline constexpr size_t kMaxTokenBytes = 4096;

/// A token, id or secret from a service, which goes into a header or a file
/// as it is: 1 to `maxBytes` bytes of printable ASCII (space to tilde).
bool IsStorableToken(std::string_view token, size_t maxBytes = kMaxTokenBytes);

/// `raw` as one safe piece of a log line: printable ASCII as it is (a
/// backslash doubled), \n, \r and \t written so, other control bytes and
/// invalid UTF-8 as \xHH, C1 controls, bidi controls and line separators as
/// \u{HHHH}; cut after `maxBytes` bytes of `raw` with "…(N more bytes)".
std::string LogSafe(std::string_view raw, size_t maxBytes = kLogQuoteBytes);

}  // namespace engine
