#pragma once

#include <cstdint>

namespace art {

// The art library's own small generator (SplitMix64): every random-looking
// detail of a picture or sound comes from an explicit seed, so the same call
// always makes the same bytes. Gameplay draws use the engine's generator.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  /// Uniform in [0, 1).
  float Uniform();
  /// Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  /// Uniform integer in [lo, hi].
  int Int(int lo, int hi);

 private:
  uint64_t state_;
};

/// Smooth value noise in 0..1 with features one unit apart.
float ValueNoise(float x, float y, uint32_t seed);
/// Sum of `octaves` value noises, each twice as fine and half as strong; 0..1.
float FractalNoise(float x, float y, int octaves, uint32_t seed);
/// Value noise that repeats every `period` units along y (for seamless tiles).
float ValueNoiseWrapY(float x, float y, int period, uint32_t seed);

}  // namespace art
