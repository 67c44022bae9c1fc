#pragma once
// The one seeded generator every random draw comes from. Its sequence is fixed
// by this code alone (no standard-library distributions, whose results differ
// between implementations), so a seed replays the same run everywhere.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  /// The seed last given: streams of their own (the bot's) are derived from
  /// it without drawing from this one.
  uint64_t seed() const { return seed_; }

  /// A uniformly drawn integer in [minInclusive, maxExclusive); returns
  /// `minInclusive` when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// A uniformly drawn float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1].
  float Value();
  uint32_t NextU32();

 private:
  uint64_t seed_ = 1;
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace engine
