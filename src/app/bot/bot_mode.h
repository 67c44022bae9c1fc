#pragma once
// Which runs the autoplay bot starts from the home frame.
#include <optional>
#include <string_view>

namespace app {

enum class BotMode {
  kClassic,
  kChallenge,
  /// Classic and Challenge by turns, starting with Classic.
  kAlternate,
};

/// "classic", "challenge" or "alternate"; nothing for anything else.
std::optional<BotMode> ParseBotMode(std::string_view text);

}  // namespace app
