/*
 * Maps a skill's name to its BotSkill by comparing the whole text with each known spelling in
 * turn.
 */
#include "app/bot/bot_skill.h"

namespace app {

std::optional<BotSkill> ParseBotSkill(std::string_view text) {
  if (text == "perfect") return BotSkill::kPerfect;
  if (text == "prescient" || text == "human") return BotSkill::kPrescient;
  if (text == "weak") return BotSkill::kWeak;
  if (text == "typical") return BotSkill::kTypical;
  if (text == "expert") return BotSkill::kExpert;
  // Empty text ends here, and so does "Expert", since case and stray spaces count.
  return std::nullopt;
}

}  // namespace app
