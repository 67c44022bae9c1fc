// Short game effects, each synthesised from a few oscillators and noise.
#include <cmath>
#include <initializer_list>

#include "art/sounds.h"
#include "art/synth.h"

namespace art {
namespace {

using namespace synth;

// Synthesises the nine short effects as float buffers that become PCM at the last step. Each maker
// sizes its buffer from its length constant, fills it sample by sample from oscillators and
// filtered noise or mixes in separately rendered notes, then calls FadeTail and finally Finish,
// which fades the head and converts with the shared peak. Oscillators, filters and seeded random
// generators are local to a call, so no effect depends on another having been made first.
constexpr float kEffectPeak = 0.8f;  // about -2 dBFS, leaving room when effects overlap

// A short fade over the last few milliseconds so no effect ends on a step.
void FadeTail(Buffer& b, double seconds = 0.01) {
  // Capping n at the buffer size keeps the backward index in range for short buffers; an empty one
  // gives n = 0, so the loop and its division never run.
  const int n = std::min(static_cast<int>(b.size()), Samples(seconds));
  // Counts back from the end: the last sample is multiplied by 0, the one before it by 1/n, and so
  // on.
  for (int i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / n;
}

// A 1.5 ms fade-in, so percussive effects that begin at full strength do not
// start with a click.
void FadeHead(Buffer& b) {
  const int n = std::min(static_cast<int>(b.size()), Samples(0.0015));
  for (int i = 0; i < n; ++i) b[static_cast<size_t>(i)] *= static_cast<float>(i) / n;
}

Sound Finish(Buffer b) {
  FadeHead(b);
  return Sound{ToPcm(b, kEffectPeak)};
}

// A tone note with an envelope, mixed into `b` at `start` seconds.
void Tone(Buffer& b, Wave wave, double midi, double start, double hold, double release, float gain,
          double vibrato = 0, double lowpass = 0) {
  const int n = Samples(hold + release);
  Oscillator osc(wave);
  LowPass lp;
  Buffer note(static_cast<size_t>(n));
  const double hz = NoteHz(midi);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Vibrato is a fraction of the pitch and its depth grows over the first quarter second: at t =
    // 0.125 it is at half depth, from t = 0.25 at full depth.
    const double f = hz * (1.0 + vibrato * Lfo(t, 5.5) * std::min(1.0, t * 4));
    float v = osc.Next(f) * Adsr(t, hold, 0.008, 0.08, 0.7f, release);
    // The filter follows the envelope and keeps its state through the note; a cutoff of 0 leaves
    // the note unfiltered.
    if (lowpass > 0) v = lp.Process(v, lowpass);
    note[static_cast<size_t>(i)] = v;
  }
  MixInto(b, note, Samples(start), gain, false);
}

}  // namespace

Sound MakeClick() {
  Buffer b(static_cast<size_t>(Samples(kClickSeconds)));
  Oscillator osc(Wave::kSine);
  Rng rng(11);
  HighPass hp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pitch slides from 1500 Hz to 800 Hz in the first 30 ms and then stays there; at 15 ms it
    // is 1150 Hz.
    const double hz = 1500 - 700 * std::min(1.0, t / 0.03);
    b[i] = osc.Next(hz) * Decay(t, 0.012) +
           hp.Process(rng.Range(-1, 1), 3000) * 0.4f * Decay(t, 0.003);
  }
  // Half the default fade, because 10 ms would take a sixth of this 60 ms sound.
  FadeTail(b, 0.005);
  return Finish(b);
}

Sound MakeRocketStart() {
  const double length = kRocketStartSeconds;
  Buffer b(static_cast<size_t>(Samples(length)));
  Rng rng(21);
  LowPass whoosh, rumble;
  Oscillator rise(Wave::kSaw), sub(Wave::kSine);
  LowPass riseFilter;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double u = t / length;
    // Hold and release add up to the full length, 0.95 + 0.45 = 1.4 s, so the release ends with
    // the buffer.
    const float level = Adsr(t, length - 0.45, 0.08, 0.3, 0.8f, 0.45);
    // One noise value feeds both filters below, so the hiss and the rumble come from the same
    // source. The hiss cutoff grows with the square of u: 300 Hz at the start, 1600 Hz halfway,
    // 5500 Hz at the end.
    const float noise = rng.Range(-1, 1);
    // Filtered noise opening up as the engine ignites, over a low rumble.
    const float air = whoosh.Process(noise, 300 + 5200 * u * u) * 1.4f;
    const float low = rumble.Process(noise, 160) * 2.2f + sub.Next(48 + 20 * u) * 0.35f;
    // Rises 2.2 octaves over the sound, from 110 Hz to about 505 Hz.
    const float tone = riseFilter.Process(rise.Next(110 * std::pow(2.0, 2.2 * u)), 1800) * 0.22f;
    b[i] = (air + low + tone) * level;
  }
  FadeTail(b);
  return Finish(b);
}

Sound MakeCollision() {
  Buffer b(static_cast<size_t>(Samples(kCollisionSeconds)));
  Rng rng(31);
  Oscillator thump(Wave::kSine), ring1(Wave::kSine), ring2(Wave::kSine);
  LowPass lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The thump starts at 190 + 60 = 250 Hz and drops quickly towards 60 Hz, while its level
    // decays on its own, separate curve.
    const float body = thump.Next(190 * std::exp(-t * 18) + 60) * Decay(t, 0.05);
    const float hit = lp.Process(rng.Range(-1, 1), 2500) * Decay(t, 0.012) * 0.9f;
    // Two inharmonic partials: the bright "tink" of the shield.
    const float ring = (ring1.Next(1320) * 0.5f + ring2.Next(1975) * 0.3f) * Decay(t, 0.045);
    b[i] = body + hit + ring * 0.6f;
  }
  FadeTail(b);
  return Finish(b);
}

Sound MakeCollisionCharacter() {
  Buffer b(static_cast<size_t>(Samples(kCollisionCharacterSeconds)));
  Rng rng(41);
  Oscillator buzz(Wave::kSquare), body(Wave::kSine);
  LowPass lp, noiseLp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const float tone =
        lp.Process(buzz.Next(320 * std::exp(-t * 5) + 70), 1400) * Decay(t, 0.12) * 0.7f;
    const float low = body.Next(120 * std::exp(-t * 8) + 45) * Decay(t, 0.09);
    // Noise has its own low-pass because a filter carries state from sample to sample; sharing one
    // with the buzz would mix the two signals.
    const float crunch = noiseLp.Process(rng.Range(-1, 1), 3500) * Decay(t, 0.04);
    b[i] = tone + low + crunch;
  }
  FadeTail(b);
  return Finish(b);
}

Sound MakeBreak() {
  const double length = kBreakSeconds;
  Buffer b(static_cast<size_t>(Samples(length)));
  Rng rng(51);
  LowPass blast, debris;
  Oscillator boom(Wave::kSine);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const float noise = rng.Range(-1, 1);
    // A blast whose brightness falls away, a low boom and sparse crackles.
    const float bang = blast.Process(noise, 200 + 6000 * std::exp(-t * 6)) * Decay(t, 0.25) * 1.6f;
    const float low = boom.Next(70 * std::exp(-t * 2) + 30) * Decay(t, 0.3);
    // The chance of a crackle starts at 0.004 per sample, about 176 a second at 44100 Hz, and
    // thins out with time. The second draw is made only when one fires, so changing the chance
    // also changes the noise that follows.
    const float crackle = (rng.Uniform() < 0.004f * std::exp(-t * 2)) ? rng.Range(-1, 1) : 0.0f;
    b[i] = bang + low + debris.Process(crackle * 6, 4000) * 0.8f;
  }
  FadeTail(b, 0.05);
  return Finish(b);
}

Sound MakeDie() {
  // A sad, wobbling slide down.
  const double length = kDieSeconds;
  Buffer b(static_cast<size_t>(Samples(length)));
  Oscillator tone(Wave::kTriangle), octave(Wave::kSquare);
  LowPass lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Falls 2.2 octaves from 620 Hz to about 135 Hz by the end, with the wobble scaling the pitch
    // so that it stays in proportion on the way down.
    const double hz = 620 * std::pow(2.0, -2.2 * t / length) * (1 + 0.03 * Lfo(t, 7));
    const float v = tone.Next(hz) + lp.Process(octave.Next(hz * 0.5), 900) * 0.4f;
    b[i] = v * Adsr(t, length - 0.25, 0.01, 0.2, 0.8f, 0.25);
  }
  FadeTail(b);
  return Finish(b);
}

Sound MakeFailed() {
  // Three falling notes, the last one held with vibrato.
  Buffer b(static_cast<size_t>(Samples(kFailedSeconds)));
  const double notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    // Each note lasts 0.16 + 0.06 = 0.22 s, which is also the step between starts, so one ends as
    // the next begins and the third ends at 0.66 s, where the held note enters.
    Tone(b, Wave::kSquare, notes[i], i * 0.22, 0.16, 0.06, 0.5f, 0, 1600);
    Tone(b, Wave::kTriangle, notes[i] - 12, i * 0.22, 0.16, 0.06, 0.5f);
  }
  // Ends at 0.66 + 0.55 + 0.25 = 1.46 s, inside the 1.5 s buffer.
  Tone(b, Wave::kSquare, 64, 0.66, 0.55, 0.25, 0.5f, 0.012, 1400);
  Tone(b, Wave::kTriangle, 52, 0.66, 0.55, 0.25, 0.5f, 0.012);
  FadeTail(b);
  return Finish(b);
}

Sound MakeComplete() {
  // A rising arpeggio into a bright major chord.
  Buffer b(static_cast<size_t>(Samples(kCompleteSeconds)));
  const double arp[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    // Notes last 0.17 s but start 0.1 s apart, so neighbours overlap. The last ends at 0.47 s,
    // just after the chord enters at 0.42 s.
    Tone(b, Wave::kPulse25, arp[i], i * 0.1, 0.09, 0.08, 0.45f, 0, 3500);
    Tone(b, Wave::kSine, arp[i] + 12, i * 0.1, 0.05, 0.15, 0.2f);
  }
  for (double note : {72.0, 76.0, 79.0, 84.0}) {
    Tone(b, Wave::kSquare, note, 0.42, 0.6, 0.5, 0.22f, 0.006, 2600);
  }
  Tone(b, Wave::kTriangle, 48, 0.42, 0.6, 0.5, 0.5f);
  FadeTail(b);
  return Finish(b);
}

Sound MakeStars() {
  // Two bell-like notes: the pickup chime.
  Buffer b(static_cast<size_t>(Samples(kStarsSeconds)));
  // The second bell starts at 0.07 s and lasts 0.38 s, so it ends exactly at the 0.45 s length of
  // the effect; a later start or longer bell needs a longer kStarsSeconds.
  for (auto [note, start] : {std::pair{83.0, 0.0}, std::pair{88.0, 0.07}}) {
    const int n = Samples(0.38);
    Buffer bell(static_cast<size_t>(n));
    Oscillator f1(Wave::kSine), f2(Wave::kSine), f3(Wave::kSine);
    const double hz = NoteHz(note);
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const float attack = static_cast<float>(std::min(1.0, t / 0.002));
      // The upper partials sit slightly off whole multiples of the pitch and die away faster than
      // the fundamental, so the note starts bright and ends nearly pure.
      bell[static_cast<size_t>(i)] =
          attack * (f1.Next(hz) * Decay(t, 0.12) + f2.Next(hz * 2.01) * 0.4f * Decay(t, 0.06) +
                    f3.Next(hz * 3.98) * 0.15f * Decay(t, 0.03));
    }
    MixInto(b, bell, Samples(start), 0.6f, false);
  }
  FadeTail(b);
  return Finish(b);
}

}  // namespace art
