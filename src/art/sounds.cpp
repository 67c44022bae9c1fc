// The sound catalogue: every effect and music loop under its stable name.
#include "art/sounds.h"

namespace art {

// Keeps the sound catalogue as a table of name, sample count, loop flag and maker function, so
// names and lengths can be read without synthesising anything. GenerateAllSounds walks the same
// table and calls each maker in turn, so both lists agree on names, order and looping.
std::vector<SoundRecipe> SoundRecipes() {
  return {
      {"sfx/failed", SampleCount(kFailedSeconds), false, MakeFailed},
      {"sfx/complete", SampleCount(kCompleteSeconds), false, MakeComplete},
      {"sfx/break", SampleCount(kBreakSeconds), false, MakeBreak},
      {"sfx/die", SampleCount(kDieSeconds), false, MakeDie},
      {"sfx/collision", SampleCount(kCollisionSeconds), false, MakeCollision},
      {"sfx/stars", SampleCount(kStarsSeconds), false, MakeStars},
      {"sfx/collision_character", SampleCount(kCollisionCharacterSeconds), false,
       MakeCollisionCharacter},
      {"sfx/click", SampleCount(kClickSeconds), false, MakeClick},
      {"sfx/rocket_start", SampleCount(kRocketStartSeconds), false, MakeRocketStart},
      {"music/main", SampleCount(kMainMusicSeconds), true, MakeMainMusic},
  };
}

std::vector<NamedSound> GenerateAllSounds() {
  std::vector<NamedSound> out;
  for (const SoundRecipe& recipe : SoundRecipes()) {
    // The synthesis happens here, one sound after another on the calling thread.
    out.push_back({recipe.name, recipe.make(), recipe.loop});
  }
  return out;
}

}  // namespace art
