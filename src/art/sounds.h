#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// A synthesised sound: mono signed 16-bit PCM at 44100 Hz.
struct Sound {
  static constexpr int kSampleRate = 44100;
  std::vector<int16_t> samples;
  double Seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

struct NamedSound {
  std::string name;
  Sound sound;
  bool loop = false;  // music: the end joins the start without a click
};

// Game effects, in the order of the game's effect list (Sound.Others values 0..6).
Sound MakeFailed();
Sound MakeComplete();
Sound MakeBreak();
Sound MakeDie();
Sound MakeCollision();
Sound MakeStars();
Sound MakeCollisionCharacter();
/// The button click.
Sound MakeClick();
/// The launch of the rocket at the start of a run.
Sound MakeRocketStart();
/// The main music: a 16-second loop (8 bars at 120 beats per minute).
Sound MakeMainMusic();

/// Every sound with its stable name: "sfx/failed", "sfx/complete", "sfx/break",
/// "sfx/die", "sfx/collision", "sfx/stars", "sfx/collision_character",
/// "sfx/click", "sfx/rocket_start", "music/main" (music type MainMusic).
std::vector<NamedSound> GenerateAllSounds();

}  // namespace art
