/*
 * Generates and filters sound sample by sample, then mixes whole buffers and turns them into
 * 16-bit output. Oscillators and filters carry state between calls, so each voice needs its own
 * objects and must take its samples in order, while the envelopes and Lfo depend only on their
 * arguments. Mixing adds without limiting, so sums may pass 1 until ToPcm scales the finished
 * buffer.
 */
#include "art/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art::synth {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Band-limited step correction around a discontinuity of a naive wave.
double PolyBlep(double t, double dt) {
  // t is the position after the jump and dt the step per sample, both in turns, so only samples
  // within one step of the jump change. Right on it, t = 0 gives -1, which pulls a naive 1 to 0,
  // the middle of the jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double PulseWave(double phase, double dt, double duty) {
  double v = phase < duty ? 1.0 : -1.0;
  v += PolyBlep(phase, dt);
  double falling = phase + 1.0 - duty;  // phase relative to the falling edge
  if (falling >= 1.0) falling -= 1.0;
  v -= PolyBlep(falling, dt);
  // At duty 0.125 the mean is -0.75, so the levels become 1.75 and -0.25: narrow pulses go beyond
  // 1.
  return v - (2.0 * duty - 1.0);  // centred: narrow pulses carry no DC offset
}

// Sine of a phase in turns (0..1), by a corrected parabola: error below 0.1%,
// inaudible here and several times cheaper than std::sin per sample.
float FastSine(double phase) {
  float x = static_cast<float>(phase < 0.5 ? phase : phase - 1.0) * 6.2831853f;  // -pi..pi
  constexpr float kB = 4.0f / 3.14159265f, kC = -4.0f / (3.14159265f * 3.14159265f);
  float y = kB * x + kC * x * std::abs(x);
  return 0.225f * (y * std::abs(y) - y) + y;
}

}  // namespace

float Lfo(double t, double hz) {
  const double turns = t * hz;
  return FastSine(turns - std::floor(turns));
}

double NoteHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

float Oscillator::Next(double hz) {
  // The limit of 0.5 keeps the two PolyBlep windows from overlapping and lets a single subtraction
  // wrap the phase.
  const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
  double v = 0;
  switch (wave_) {
    case Wave::kSine:
      v = FastSine(phase_);
      break;
    case Wave::kTriangle:
      v = 1.0 - 4.0 * std::abs(phase_ - 0.5);
      break;
    case Wave::kSquare:
      v = PulseWave(phase_, dt, 0.5);
      break;
    case Wave::kPulse25:
      v = PulseWave(phase_, dt, 0.25);
      break;
    case Wave::kPulse12:
      v = PulseWave(phase_, dt, 0.125);
      break;
    case Wave::kSaw:
      // The saw drops where the phase wraps, while a pulse rises there, so the correction is
      // subtracted.
      v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(v);
}

float Adsr(double t, double hold, double attack, double decay, float sustain, double release) {
  if (t < 0) return 0;
  auto held = [&](double u) -> double {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < hold) return static_cast<float>(held(t));
  const double r = t - hold;
  if (r >= release) return 0;
  // Fades from the level reached at hold, not from sustain: with attack 0.1 and hold 0.05 it
  // starts at 0.5, so short notes do not jump.
  return static_cast<float>(held(hold) * (1.0 - r / release));
}

float Decay(double t, double tau) {
  return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}

float LowPass::Process(float x, double cutoffHz) {
  if (cutoffHz != cutoff_) {
    cutoff_ = cutoffHz;
    a_ = static_cast<float>(
        1.0 - std::exp(-kTau * std::clamp(cutoffHz, 1.0, kSampleRate * 0.45) / kSampleRate));
  }
  y_ += a_ * (x - y_);
  return y_;
}

float HighPass::Process(float x, double cutoffHz) {
  return x - low_.Process(x, cutoffHz);
}

void MixInto(Buffer& dst, const Buffer& src, int at, float gain, bool wrap) {
  const long n = static_cast<long>(dst.size());
  if (n == 0) return;
  long k = at;
  if (wrap) {
    // The remainder keeps the sign of k: with n = 100, -10 stays -10 and is then moved to 90.
    k %= n;
    if (k < 0) k += n;
  }
  for (size_t i = 0; i < src.size();) {
    if (k >= n) {
      if (!wrap) return;
      k = 0;  // continue at the start of a loop
    }
    if (k < 0) {  // before the start: skip ahead
      const long skip = std::min<long>(-k, static_cast<long>(src.size() - i));
      i += static_cast<size_t>(skip);
      k += skip;
      continue;
    }
    const size_t run = std::min(src.size() - i, static_cast<size_t>(n - k));
    float* d = dst.data() + k;
    const float* s = src.data() + i;
    for (size_t j = 0; j < run; ++j) d[j] += s[j] * gain;
    i += run;
    k += static_cast<long>(run);
  }
}

float Peak(const Buffer& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::abs(v));
  return p;
}

std::vector<int16_t> ToPcm(const Buffer& b, float peak) {
  const float current = Peak(b);
  // A silent buffer has no peak to divide by, so it gets scale 0 and stays silent.
  const float scale = current > 0 ? peak / current : 0.0f;
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    const float v = std::clamp(b[i] * scale, -1.0f, 1.0f);
    out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return out;
}

}  // namespace art::synth
