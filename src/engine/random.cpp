/*
 * Generates repeatable random numbers: Seed sets the state, NextU32 advances it, and both Range
 * overloads and Value draw from that, so every draw shifts the ones that follow.
 */
#include "engine/random.h"

namespace engine {

// PCG32 (XSH RR): small, fast and with a sequence defined by these lines only.
void Random::Seed(uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift at 0 instead of 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  // With a span of 10 the limit is 4294967290, so the top six values are redrawn.
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 bits fit a float exactly, so the largest result stays just below 1.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>(1 << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
