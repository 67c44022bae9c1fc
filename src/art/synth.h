#pragma once

#include <cstdint>
#include <vector>

#include "art/noise.h"

// Building blocks for synthesised sound: a float mix buffer, oscillators,
// envelopes and simple filters. Everything is deterministic (noise takes an
// explicit generator).
namespace art::synth {

inline constexpr int kSampleRate = 44100;

/// Mono float samples, nominally in -1..1 before the final level is set.
using Buffer = std::vector<float>;

inline int Samples(double seconds) {
  return static_cast<int>(seconds * kSampleRate + 0.5);
}

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

enum class Wave { kSine, kTriangle, kSquare, kSaw, kPulse25, kPulse12 };

// Phase-accumulating oscillator; the frequency may change every sample, so
// sweeps stay click-free. Square and saw waves are band-limited with PolyBLEP.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, double phase = 0) : wave_(wave), phase_(phase) {}
  float Next(double hz);

 private:
  Wave wave_;
  double phase_;
};

/// A sine low-frequency oscillator (vibrato, wobble) at time t, in -1..1.
float Lfo(double t, double hz);

/// Attack-decay-sustain-release level at time t of a note held for `hold`
/// seconds (the release starts at `hold`). All times in seconds.
float Adsr(double t, double hold, double attack, double decay, float sustain, double release);
/// Exponential decay from 1 with the given time constant.
float Decay(double t, double tau);

// One-pole low-pass filter; cutoff may change per sample.
class LowPass {
 public:
  float Process(float x, double cutoffHz);

 private:
  float y_ = 0;
  double cutoff_ = -1;  // the coefficient is recomputed only when the cutoff changes
  float a_ = 0;
};

// One-pole high-pass filter.
class HighPass {
 public:
  float Process(float x, double cutoffHz);

 private:
  LowPass low_;
};

/// Adds `src` × gain into `dst` starting at sample `at`; with `wrap`, samples
/// past the end continue at the start (seamless music loops), else they are cut.
void MixInto(Buffer& dst, const Buffer& src, int at, float gain, bool wrap);

/// Largest absolute sample.
float Peak(const Buffer& b);

/// Scales to the given peak and converts to 16-bit PCM with rounding.
std::vector<int16_t> ToPcm(const Buffer& b, float peak);

}  // namespace art::synth
