#include "engine/outside_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr size_t kMaxCombiningMarks = 2;

struct Decoded {
  char32_t cp = 0;
  size_t length = 1;
  bool valid = false;
};

/// The code point at `i` of `s`, strictly: no overlong forms, surrogates or
/// values past U+10FFFF. An invalid sequence is one byte long.
Decoded DecodeAt(std::string_view s, size_t i) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  if (b0 < 0x80) return {b0, 1, true};
  size_t n = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return {};
  }
  if (i + n > s.size()) return {};
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, n, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsLineBreakOrSpace(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\v' || cp == '\f' ||
         cp == 0x85 || cp == 0xA0 || cp == 0x2028 || cp == 0x2029;
}

/// Marks that turn the order text is shown in, or hide in it.
bool IsBidiOrInvisibleControl(char32_t cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

bool IsCombiningMark(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
         (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
         (cp >= 0xFE20 && cp <= 0xFE2F);
}

/// Where the escape sequence that starts at `i` (an ESC byte) ends: a CSI
/// (ESC [) runs to its final byte, a string command (ESC ] P X ^ _) to BEL or
/// ESC \, any other escape takes the one byte after it.
size_t SkipEscape(std::string_view s, size_t i) {
  size_t j = i + 1;
  if (j >= s.size()) return j;
  const char kind = s[j];
  if (kind == '[') {
    for (++j; j < s.size(); ++j) {
      const auto b = static_cast<uint8_t>(s[j]);
      if (b >= 0x40 && b <= 0x7E) return j + 1;
      if (b < 0x20 || b > 0x3F) return j;  // not part of a sequence: kept
    }
    return j;
  }
  if (kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_') {
    for (++j; j < s.size(); ++j) {
      if (s[j] == '\a') return j + 1;
      if (s[j] == '\x1b' && j + 1 < s.size() && s[j + 1] == '\\') return j + 2;
    }
    return j;
  }
  const auto b = static_cast<uint8_t>(kind);
  return b >= 0x20 && b <= 0x7E ? j + 1 : j;
}

}  // namespace

size_t OutsideTextChars(OutsideTextUse use) {
  switch (use) {
    case OutsideTextUse::kName:
      return kOutsideNameChars;
    case OutsideTextUse::kLine:
      return kOutsideLineChars;
    case OutsideTextUse::kParagraph:
      break;
  }
  return kOutsideParagraphChars;
}

std::string CleanOutsideText(std::string_view raw, OutsideTextUse use) {
  const size_t cap = OutsideTextChars(use);
  std::string out;
  out.reserve(std::min(raw.size(), cap * 4));
  // Byte offset in `out` after each kept character: the text is cut back to
  // one of them when the ellipsis has to go on.
  size_t kept = 0;
  size_t cutAt = 0;  // end of the first cap - 1 characters
  bool pendingSpace = false;
  size_t marks = 0;
  bool cut = false;
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] == '\x1b') {
      i = SkipEscape(raw, i);
      continue;
    }
    Decoded d = DecodeAt(raw, i);
    i += d.length;
    char32_t cp = d.valid ? d.cp : kReplacement;
    if (IsLineBreakOrSpace(cp)) {
      pendingSpace = kept > 0;
      marks = 0;
      continue;
    }
    if (IsControl(cp) || IsBidiOrInvisibleControl(cp)) continue;
    if (IsCombiningMark(cp)) {
      if (kept == 0 || pendingSpace || marks >= kMaxCombiningMarks) continue;
      ++marks;
    } else {
      marks = 0;
    }
    const size_t needed = kept + (pendingSpace ? 1 : 0) + 1;
    if (needed > cap) {
      cut = true;
      break;
    }
    if (pendingSpace) {
      out += ' ';
      ++kept;
      if (kept == cap - 1) cutAt = out.size();
      pendingSpace = false;
    }
    AppendUtf8(out, cp);
    ++kept;
    if (kept == cap - 1) cutAt = out.size();
  }
  if (cut) {
    out.resize(cutAt);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += kEllipsis;
  }
  return out;
}

bool IsStorableToken(std::string_view token, size_t maxBytes) {
  if (token.empty() || token.size() > maxBytes) return false;
  return std::all_of(token.begin(), token.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string LogSafe(std::string_view raw, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  while (i < raw.size() && i < maxBytes) {
    const auto b = static_cast<uint8_t>(raw[i]);
    if (b >= 0x20 && b < 0x7F) {
      if (b == '\\') out += '\\';
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (b == '\n' || b == '\r' || b == '\t') {
      out += b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t";
      ++i;
      continue;
    }
    Decoded d = b < 0x80 ? Decoded{} : DecodeAt(raw, i);
    if (!d.valid || i + d.length > maxBytes) {
      // A control byte, a byte of broken UTF-8, or a character the cut halves.
      if (d.valid) break;
      out += fmt::format("\\x{:02X}", b);
      ++i;
      continue;
    }
    if (IsControl(d.cp) || IsBidiOrInvisibleControl(d.cp) || d.cp == 0x2028 || d.cp == 0x2029) {
      out += fmt::format("\\u{{{:04X}}}", static_cast<uint32_t>(d.cp));
    } else {
      out.append(raw.substr(i, d.length));
    }
    i += d.length;
  }
  if (i < raw.size()) out += fmt::format("{}({} more bytes)", kEllipsis, raw.size() - i);
  return out;
}

}  // namespace engine
