// The sound catalogue: every effect and music loop under its stable name.
#include "art/sounds.h"

namespace art {

std::vector<NamedSound> GenerateAllSounds() {
  std::vector<NamedSound> out;
  out.push_back({"sfx/failed", MakeFailed(), false});
  out.push_back({"sfx/complete", MakeComplete(), false});
  out.push_back({"sfx/break", MakeBreak(), false});
  out.push_back({"sfx/die", MakeDie(), false});
  out.push_back({"sfx/collision", MakeCollision(), false});
  out.push_back({"sfx/stars", MakeStars(), false});
  out.push_back({"sfx/collision_character", MakeCollisionCharacter(), false});
  out.push_back({"sfx/click", MakeClick(), false});
  out.push_back({"sfx/rocket_start", MakeRocketStart(), false});
  out.push_back({"music/main", MakeMainMusic(), true});
  return out;
}

}  // namespace art
