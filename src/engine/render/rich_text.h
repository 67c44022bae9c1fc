#pragma once
// The small rich-text subset labels understand: <b>…</b>, <color=#RRGGBB>…
// </color> (also #RRGGBBAA) and <size=N>…</size>, nested. Anything that is not
// a well-formed tag of that set is shown as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"

namespace engine {

struct TextRun {
  std::string text;
  bool bold = false;
  std::optional<Color> color;
  /// Font size in canvas units; nullopt means the label's own size.
  std::optional<float> size;
  bool operator==(const TextRun&) const = default;
};

/// Splits `text` into runs of equal style. With `rich` false the whole text is
/// one run. Empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, bool rich, bool baseBold = false);

}  // namespace engine
