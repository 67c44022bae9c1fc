/*
 * Makes repeatable random numbers and smooth noise from explicit seeds. Rng steps a 64-bit state,
 * so its results depend on the order of calls, while the noise functions keep no state and hash
 * grid coordinates, giving a point the same value in any order. Plain and wrapped noise share
 * Interpolate and differ only in the lattice row they look up.
 */
#include "art/noise.h"

#include <cmath>

namespace art {

uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Rng::Uniform() {
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
  // 16777216 and never rounds up to 1.
  return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

int Rng::Int(int lo, int hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

namespace {

float Lattice(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

template <typename LatticeFn>
float Interpolate(float x, float y, LatticeFn lattice) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy);
  const float a = lattice(ix, iy), b = lattice(ix + 1, iy);
  const float c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed) {
  return Interpolate(x, y, [seed](int ix, int iy) { return Lattice(ix, iy, seed); });
}

float ValueNoiseWrapY(float x, float y, int period, uint32_t seed) {
  if (period <= 0) return ValueNoise(x, y, seed);
  return Interpolate(x, y, [seed, period](int ix, int iy) {
    // A C++ remainder takes the sign of the dividend, so the period is added back: with period 4,
    // row -1 becomes 3.
    return Lattice(ix, ((iy % period) + period) % period, seed);
  });
}

float FractalNoise(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
  }
  // Dividing by the summed weights, 1.75 for three octaves, keeps the result in 0..1.
  return total > 0 ? sum / total : 0.0f;
}

}  // namespace art
