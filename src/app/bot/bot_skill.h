#pragma once
// How well the autoplay bot plays.
#include <optional>
#include <string_view>

namespace app {

enum class BotSkill {
  /// Reads every body's motion and moves the finger without delay.
  kPerfect,
  /// Sees only what is drawn and reacts late, but makes up its whole delay
  /// from exact positions, foresees 3 s, aims to 0.7 mm and moves a finger
  /// that starts and stops at once: a player who nearly sees the present.
  kPrescient,
  /// People's limits (HumanSkillOptions::ForSkill): a slow, unsteady player,
  /// the usual one, and a practised one.
  kWeak,
  kTypical,
  kExpert,
};

/// "perfect", "prescient" ("human", its former name, too), "weak", "typical"
/// or "expert"; nothing for anything else.
std::optional<BotSkill> ParseBotSkill(std::string_view text);

/// Whether the skill plays with a person's limits (a HumanSkill).
inline bool PlaysLikeAPerson(BotSkill skill) {
  return skill != BotSkill::kPerfect;
}

}  // namespace app
