#pragma once

#include <cstdint>
#include <functional>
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

// How long each sound lasts, known before it is made.
inline constexpr double kFailedSeconds = 1.5;
inline constexpr double kCompleteSeconds = 1.6;
inline constexpr double kBreakSeconds = 1.1;
inline constexpr double kDieSeconds = 1.1;
inline constexpr double kCollisionSeconds = 0.25;
inline constexpr double kStarsSeconds = 0.45;
inline constexpr double kCollisionCharacterSeconds = 0.4;
inline constexpr double kClickSeconds = 0.06;
inline constexpr double kRocketStartSeconds = 1.4;
inline constexpr double kMainMusicSeconds = 16.0;  // 8 bars at 120 beats per minute

/// Samples in `seconds` of sound at Sound::kSampleRate.
inline int SampleCount(double seconds) {
  return static_cast<int>(seconds * Sound::kSampleRate + 0.5);
}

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

/// How one sound of the catalogue is made: its name, its length in samples
/// (known before it is made), whether it loops, and the function that makes
/// it (the same samples every call).
struct SoundRecipe {
  std::string name;
  int samples = 0;
  bool loop = false;
  std::function<Sound()> make;
};
/// The recipes of every sound, in the order of GenerateAllSounds.
std::vector<SoundRecipe> SoundRecipes();

/// Every sound with its stable name: "sfx/failed", "sfx/complete", "sfx/break",
/// "sfx/die", "sfx/collision", "sfx/stars", "sfx/collision_character",
/// "sfx/click", "sfx/rocket_start", "music/main" (music type MainMusic).
std::vector<NamedSound> GenerateAllSounds();

}  // namespace art
