/*
 * Turns a mode word into a BotMode by exact, case-sensitive comparison, so "Shop" or "shop " gives
 * nullopt.
 */
#include "app/bot/bot_mode.h"

namespace app {

std::optional<BotMode> ParseBotMode(std::string_view text) {
  if (text == "classic") return BotMode::kClassic;
  if (text == "challenge") return BotMode::kChallenge;
  if (text == "alternate") return BotMode::kAlternate;
  if (text == "shop") return BotMode::kShop;
  return std::nullopt;
}

}  // namespace app
