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
  /// Classic, spending as a player would between runs: characters when the
  /// balance covers them, and one wallet exchange when given an account.
  kShop,
};

/// "classic", "challenge", "alternate" or "shop"; nothing for anything else.
std::optional<BotMode> ParseBotMode(std::string_view text);

}  // namespace app
