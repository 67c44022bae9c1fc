/*
 * Matches a skill word whole and case-sensitively, so "Human" gives nullopt, not kHuman.
 */
#include "app/bot/bot_skill.h"

namespace app {

std::optional<BotSkill> ParseBotSkill(std::string_view text) {
  if (text == "perfect") return BotSkill::kPerfect;
  if (text == "human") return BotSkill::kHuman;
  return std::nullopt;
}

}  // namespace app
