/*
 * Scans the text once, with a stack of styles whose top applies to the characters now being
 * gathered. Those characters wait in a pending string that becomes a run just before the stack
 * changes. A tag whose value fails to parse leaves the stack alone, and its characters pass
 * through the same path as ordinary text.
 */
#include "engine/render/rich_text.h"

#include <charconv>

namespace engine {

namespace {

// A complete style, not a difference from its parent, so popping an entry brings back everything
// that applied before. `opened` records which tag pushed the entry, for matching the closing tag.
struct Style {
  bool bold = false;
  std::optional<Color> color;
  std::optional<float> size;
  enum class Kind { kBase, kBold, kColor, kSize } opened = Kind::kBase;
};

// Eight digits carry alpha in the low byte: "#FF000080" gives colour 0xFF0000 with alpha 128/255.
// The parse must consume every digit, so "#12345G" is refused.
std::optional<Color> ParseHexColor(std::string_view v) {
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  uint32_t value = 0;
  auto digits = v.substr(1);
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  if (digits.size() == 6) return Color::Hex(value);
  return Color::Hex(value >> 8, static_cast<float>(value & 0xff) / 255.0f);
}

// Whole numbers from 1 to 1000 only; "12.5" and "12px" fail because the parse must end at the last
// character.
std::optional<float> ParseSize(std::string_view v) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (ec != std::errc() || ptr != v.data() + v.size() || value <= 0 || value > 1000) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool rich, bool baseBold) {
  std::vector<TextRun> runs;
  std::vector<Style> stack{Style{baseBold, std::nullopt, std::nullopt, Style::Kind::kBase}};
  std::string pending;
  // Must run before a push or pop, since it labels the text with the style on top of the stack.
  // The clear is needed because a moved-from string has no guaranteed content.
  auto flush = [&] {
    if (pending.empty()) return;
    const Style& s = stack.back();
    runs.push_back({std::move(pending), s.bold, s.color, s.size});
    pending.clear();
  };
  if (!rich) {
    pending.assign(text);
    flush();
    return runs;
  }
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        Style next = stack.back();
        bool handled = true;
        if (tag == "b") {
          next.bold = true;
          next.opened = Style::Kind::kBold;
        } else if (tag.starts_with("color=")) {
          auto c = ParseHexColor(tag.substr(6));
          handled = c.has_value();
          next.color = c;
          next.opened = Style::Kind::kColor;
        } else if (tag.starts_with("size=")) {
          auto s = ParseSize(tag.substr(5));
          handled = s.has_value();
          next.size = s;
          next.opened = Style::Kind::kSize;
        } else if (tag == "/b" || tag == "/color" || tag == "/size") {
          Style::Kind kind = tag == "/b"       ? Style::Kind::kBold
                             : tag == "/color" ? Style::Kind::kColor
                                               : Style::Kind::kSize;
          // Only a closing tag that matches the innermost open one closes it.
          handled = stack.size() > 1 && stack.back().opened == kind;
          // In "<b><color=#FF0000>x</b>" the innermost tag is the colour, so "</b>" stays text and
          // both styles go on.
          if (handled) {
            flush();
            stack.pop_back();
            i = close + 1;
            continue;
          }
        } else {
          handled = false;
        }
        if (handled) {
          flush();
          stack.push_back(next);
          i = close + 1;
          continue;
        }
      }
    }
    // Only the '<' is taken as text, not the whole failed tag, so in "<<b>" the second '<' still
    // opens bold.
    pending.push_back(text[i]);
    ++i;
  }
  // Tags left open simply style the text up to its end.
  flush();
  return runs;
}

}  // namespace engine
