#pragma once
// How well the autoplay bot plays.
#include <optional>
#include <string_view>

namespace app {

enum class BotSkill {
  /// Reads every body's motion and moves the finger without delay.
  kPerfect,
  /// Sees only what is drawn, reacts late, moves a thumb's speed, aims with
  /// a wobble (HumanSkill).
  kHuman,
};

/// "perfect" or "human"; nothing for anything else.
std::optional<BotSkill> ParseBotSkill(std::string_view text);

}  // namespace app
