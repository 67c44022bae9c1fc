// The main music loop: bass, chord arpeggios, a soft pad, a lead melody with
// an echo, and drums. Every note is mixed with wrap-around, so the tails of
// the last bar continue at the start and the loop has no seam.
#include <array>
#include <cmath>

#include "art/sounds.h"
#include "art/synth.h"

namespace art {
namespace {

using namespace synth;

constexpr double kBeat = 0.5;  // 120 beats per minute
constexpr int kBars = 8;
constexpr double kLoopSeconds = kBars * 4 * kBeat;
// Ties the tempo and bar count to the published length: 8 bars of 4 beats at 0.5 s make 16
// seconds, and a change to one side alone does not compile.
static_assert(kLoopSeconds == kMainMusicSeconds);
constexpr float kMusicPeak = 0.7f;

// Settings of one instrument, which Note hands to the oscillator, filter and envelope. The release
// is in seconds, because Note adds it to the hold time.
struct Voice {
  Wave wave;
  double attack, decay;
  float sustain;
  double release;
  double cutoff;   // low-pass, 0 = none
  double vibrato;  // relative depth
};

// Renders one note of `voice` and mixes it into the loop at `beat`.
void Note(Buffer& loop, const Voice& voice, double midi, double beat, double beats, float gain) {
  const double hold = beats * kBeat;
  // The buffer leaves room for the release after the hold: a bass note of 0.4 beats holds for 0.2
  // s and fills 0.25 s.
  const int n = Samples(hold + voice.release);
  Buffer note(static_cast<size_t>(n));
  Oscillator osc(voice.wave);
  LowPass lp;
  const double hz = NoteHz(midi);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The vibrato grows to full depth over the first third of a second, so short notes stay nearly
    // steady.
    const double wobble =
        voice.vibrato > 0 ? voice.vibrato * Lfo(t, 5.0) * std::min(1.0, t * 3) : 0.0;
    float v = osc.Next(hz * (1.0 + wobble));
    if (voice.cutoff > 0) v = lp.Process(v, voice.cutoff);
    note[static_cast<size_t>(i)] =
        v * Adsr(t, hold, voice.attack, voice.decay, voice.sustain, voice.release);
  }
  MixInto(loop, note, Samples(beat * kBeat), gain, true);
}

// A sine that falls from 155 Hz towards 45 Hz. The ramp over the first millisecond starts the
// sound from zero, which avoids a click.
void Kick(Buffer& loop, double beat, float gain) {
  Buffer b(static_cast<size_t>(Samples(0.22)));
  Oscillator osc(Wave::kSine);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    b[i] = osc.Next(45 + 110 * std::exp(-t * 30)) * Decay(t, 0.07) *
           static_cast<float>(std::min(1.0, t / 0.001));
  }
  MixInto(loop, b, Samples(beat * kBeat), gain, true);
}

// High-passed noise over a quieter 190 Hz triangle. It takes one number per sample from the shared
// generator, so an added or moved call changes the noise of the drums after it.
void Snare(Buffer& loop, double beat, float gain, Rng& rng) {
  Buffer b(static_cast<size_t>(Samples(0.2)));
  Oscillator tone(Wave::kTriangle);
  HighPass hp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const float attack = static_cast<float>(std::min(1.0, t / 0.001));
    b[i] = attack * (hp.Process(rng.Range(-1, 1), 1200) * Decay(t, 0.045) +
                     tone.Next(190) * 0.5f * Decay(t, 0.03));
  }
  MixInto(loop, b, Samples(beat * kBeat), gain, true);
}

void HiHat(Buffer& loop, double beat, float gain, double length, Rng& rng) {
  // The decay length also sets the buffer: 0.05 gives 0.2 s and 0.02 gives 0.08 s.
  Buffer b(static_cast<size_t>(Samples(length * 4)));
  HighPass hp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    b[i] = hp.Process(rng.Range(-1, 1), 7000) * Decay(t, length) *
           static_cast<float>(std::min(1.0, t / 0.0005));
  }
  MixInto(loop, b, Samples(beat * kBeat), gain, true);
}

struct MelodyNote {
  double beat, beats, midi;
};

// C, G, Am, F, C, G, F, G: the last bar leads back to the first.
constexpr std::array<int, kBars> kRoots = {48, 43, 45, 41, 48, 43, 41, 43};
// True only for the A minor bar, whose third lies 3 semitones above the root instead of 4.
constexpr std::array<bool, kBars> kMinor = {false, false, true, false, false, false, false, false};

// Beats count from the start of the loop. Each note begins where the one before it ends, and the
// last ends at beat 32, the full loop.
constexpr MelodyNote kMelody[] = {
    {0, 1, 76},      {1, 0.5, 79},    {1.5, 0.5, 81},  {2, 1, 79},  {3, 0.5, 76},
    {3.5, 0.5, 74},  {4, 1.5, 74},    {5.5, 0.5, 71},  {6, 1, 74},  {7, 1, 79},
    {8, 1, 81},      {9, 0.5, 79},    {9.5, 0.5, 76},  {10, 1, 72}, {11, 1, 76},
    {12, 1.5, 77},   {13.5, 0.5, 76}, {14, 1, 74},     {15, 1, 72}, {16, 0.5, 72},
    {16.5, 0.5, 74}, {17, 0.5, 76},   {17.5, 0.5, 79}, {18, 1, 84}, {19, 1, 81},
    {20, 1, 79},     {21, 0.5, 81},   {21.5, 0.5, 79}, {22, 1, 74}, {23, 1, 71},
    {24, 1, 72},     {25, 0.5, 74},   {25.5, 0.5, 77}, {26, 1, 81}, {27, 1, 79},
    {28, 1.5, 79},   {29.5, 0.5, 77}, {30, 1, 74},     {31, 1, 71},
};

}  // namespace

Sound MakeMainMusic() {
  Buffer loop(static_cast<size_t>(Samples(kLoopSeconds)));
  const Voice bass{Wave::kPulse25, 0.005, 0.1, 0.6f, 0.05, 700, 0};
  const Voice arp{Wave::kPulse12, 0.003, 0.06, 0.3f, 0.08, 3200, 0};
  const Voice pad{Wave::kSaw, 0.35, 0.5, 0.7f, 0.4, 1100, 0.002};
  const Voice lead{Wave::kSquare, 0.01, 0.12, 0.65f, 0.08, 3000, 0.006};
  Rng rng(1234);

  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    const int root = kRoots[static_cast<size_t>(bar)];
    const int third = kMinor[static_cast<size_t>(bar)] ? 3 : 4;
    // Semitones above the root, one per half beat. With root 48 the bar plays 48, 48, 60, 48, 48,
    // 55, 60, 55.
    constexpr int kBassSteps[8] = {0, 0, 12, 0, 0, 7, 12, 7};
    for (int i = 0; i < 8; ++i) Note(loop, bass, root + kBassSteps[i], b0 + i * 0.5, 0.4, 0.34f);
    // Root, third, fifth and octave, two octaves above the bass: a major chord on 48 gives 72, 76,
    // 79, 84. The sixteen steps below run through it four times.
    const int chord[4] = {root + 24, root + 24 + third, root + 31, root + 36};
    for (int i = 0; i < 16; ++i) Note(loop, arp, chord[i % 4], b0 + i * 0.25, 0.2, 0.09f);
    // In the last bar the pad starts at 14 s and lasts 1.8 s plus a 0.4 s release, so it runs 0.2
    // s past the loop's end and depends on the wrap-around.
    for (int interval : {0, third, 7}) Note(loop, pad, root + 12 + interval, b0, 3.6, 0.05f);

    Kick(loop, b0, 0.8f);
    Kick(loop, b0 + 2, 0.8f);
    if (bar % 2 == 1) Kick(loop, b0 + 2.5, 0.6f);
    Snare(loop, b0 + 1, 0.45f, rng);
    Snare(loop, b0 + 3, 0.45f, rng);
    // Three quieter snares on the last quarter beats make a fill that leads back to the first bar.
    if (bar == kBars - 1) {
      for (double s : {3.25, 3.5, 3.75}) Snare(loop, b0 + s, 0.3f, rng);
    }
    for (int i = 0; i < 8; ++i)
      HiHat(loop, b0 + i * 0.5, i % 2 ? 0.12f : 0.08f, i % 2 ? 0.05 : 0.02, rng);
  }
  for (const MelodyNote& m : kMelody) {
    Note(loop, lead, m.midi, m.beat, m.beats * 0.9, 0.17f);
    Note(loop, lead, m.midi, m.beat + 0.75, m.beats * 0.9, 0.05f);  // echo
  }
  // Remove any remaining offset; a constant shift keeps the loop seamless.
  double mean = 0;
  // Summed in double, so that adding many small samples loses little precision.
  for (float v : loop) mean += v;
  mean /= static_cast<double>(loop.size());
  for (float& v : loop) v -= static_cast<float>(mean);
  return Sound{ToPcm(loop, kMusicPeak)};
}

}  // namespace art
