// Synthesised sounds: names, levels, durations, clean starts and ends, the music loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "art/sounds.h"
#include "art/synth.h"

namespace art {
namespace {

// The sounds are made on the first call and shared by the tests after that, which must treat them
// as read-only.
const std::vector<NamedSound>& AllSounds() {
  static const std::vector<NamedSound> sounds = GenerateAllSounds();
  return sounds;
}

int PeakOf(const std::vector<int16_t>& s) {
  int peak = 0;
  // The sample is widened first because the magnitude of -32768 is 32768, which does not fit in 16
  // bits. An empty sound has peak 0.
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

TEST(SoundsTest, CatalogueNamesEveryEffectAndTheMusic) {
  std::set<std::string> names;
  // Insert reports false for a name already in the set, so this catches duplicates while it
  // collects.
  for (const NamedSound& s : AllSounds()) EXPECT_TRUE(names.insert(s.name).second) << s.name;
  for (const char* name :
       {"sfx/failed", "sfx/complete", "sfx/break", "sfx/die", "sfx/collision", "sfx/stars",
        "sfx/collision_character", "sfx/click", "sfx/rocket_start", "music/main"}) {
    // The list is a minimum: further sounds in the catalogue do not fail the test.
    EXPECT_TRUE(names.count(name)) << "missing " << name;
  }
}

// A silent device knows each sound only by its recipe's length: it must be
// the length of the sound made, to the sample.
TEST(SoundsTest, RecipesKnowTheLengthOfWhatTheyMake) {
  const std::vector<SoundRecipe> recipes = SoundRecipes();
  // The loop indexes both lists together, so a difference in count has to stop the test here.
  // Recipes and sounds must also be in the same order.
  ASSERT_EQ(recipes.size(), AllSounds().size());
  for (size_t i = 0; i < recipes.size(); ++i) {
    SCOPED_TRACE(recipes[i].name);
    EXPECT_EQ(recipes[i].name, AllSounds()[i].name);
    EXPECT_EQ(recipes[i].loop, AllSounds()[i].loop);
    EXPECT_EQ(static_cast<size_t>(recipes[i].samples), AllSounds()[i].sound.samples.size());
  }
}

TEST(SoundsTest, LevelsAndDurationsAreSensible) {
  for (const NamedSound& s : AllSounds()) {
    SCOPED_TRACE(s.name);
    const int peak = PeakOf(s.sound.samples);
    // The limits work out at about 31128 and 9830, so a peak of 20000 passes both.
    EXPECT_LT(peak, 32767 * 0.95) << "too close to clipping";
    EXPECT_GT(peak, 32767 * 0.3) << "too quiet";
    double mean = 0;
    for (int16_t v : s.sound.samples) mean += v;
    mean /= static_cast<double>(s.sound.samples.size());
    // A mean away from zero, here by more than about 327, shifts the whole wave to one side.
    EXPECT_LT(std::abs(mean), 32767 * 0.01) << "DC offset";
    if (s.loop) {
      EXPECT_GE(s.sound.Seconds(), 15.0);
      EXPECT_LE(s.sound.Seconds(), 30.0);
    } else {
      EXPECT_GE(s.sound.Seconds(), 0.03);
      EXPECT_LE(s.sound.Seconds(), 2.5);
    }
  }
}

TEST(SoundsTest, EffectsStartAndEndWithoutAClick) {
  for (const NamedSound& s : AllSounds()) {
    // The loop is left out because its end runs on into its start; the next test checks that join.
    if (s.loop) continue;
    SCOPED_TRACE(s.name);
    const auto& v = s.sound.samples;
    // The start may reach 5 percent of full scale, about 1638, but the end only 1 percent, about
    // 327.
    EXPECT_LT(std::abs(v.front()), 32767 * 0.05);
    EXPECT_LT(std::abs(v.back()), 32767 * 0.01);
  }
}

TEST(SoundsTest, MusicLoopJoinsWithoutAStep) {
  const auto it = std::find_if(AllSounds().begin(), AllSounds().end(),
                               [](const NamedSound& s) { return s.loop; });
  // Without a looping sound the iterator could not be dereferenced below.
  ASSERT_NE(it, AllSounds().end());
  const auto& v = it->sound.samples;
  // The jump from the last sample back to the first is no larger than the
  // steps the music makes anyway.
  std::vector<int> steps;
  for (size_t i = 1; i < v.size(); ++i) steps.push_back(std::abs(v[i] - v[i - 1]));
  // Only the element at this index needs its sorted place, so a full sort is not needed. With 1000
  // steps the index is 990, which leaves nine steps ranked above it; taking the 99th percentile
  // instead of the maximum keeps a few sharp attacks from hiding a click at the join.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  const int typical = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(v.front() - v.back()), typical);
}

TEST(SoundsTest, SynthesisIsDeterministic) {
  // This makes a fresh set, because AllSounds would return the same cached objects and prove
  // nothing.
  const std::vector<NamedSound> again = GenerateAllSounds();
  ASSERT_EQ(again.size(), AllSounds().size());
  for (size_t i = 0; i < again.size(); ++i)
    EXPECT_EQ(again[i].sound.samples, AllSounds()[i].sound.samples) << again[i].name;
}

TEST(SynthTest, MixIntoWrapsOrCutsAtTheEnds) {
  struct Case {
    const char* name;
    int at;
    bool wrap;
    std::vector<float> expected;
  };
  const synth::Buffer src = {1, 2, 3};
  // Source sample i lands at offset plus i. At -2 without wrapping, 1 and 2 fall before the start
  // and 3 lands in slot 0; at 3 with wrapping, 3 would land in slot 5 and goes to slot 0.
  const Case cases[] = {
      {"inside", 1, false, {0, 1, 2, 3, 0}},
      {"cut at the end", 3, false, {0, 0, 0, 1, 2}},
      {"cut before the start", -2, false, {3, 0, 0, 0, 0}},
      {"wrapped to the start", 3, true, {3, 0, 0, 1, 2}},
      {"negative offset wraps", -1, true, {2, 3, 0, 0, 1}},
      {"longer than the loop", 0, true, {1, 2, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    synth::Buffer dst(5, 0.0f);
    synth::MixInto(dst, src, c.at, 1.0f, c.wrap);
    EXPECT_EQ(dst, c.expected) << c.name;
  }
  synth::Buffer loop(2, 0.0f);
  synth::MixInto(loop, {1, 1, 1, 1, 1}, 0, 0.5f, true);  // wraps round more than once
  // Slot 0 collects source samples 0, 2 and 4 at half gain, giving 1.5, and slot 1 collects
  // samples 1 and 3, giving 1.0.
  EXPECT_EQ(loop, (synth::Buffer{1.5f, 1.0f}));
}

TEST(SynthTest, PcmConversionScalesToThePeakAndSilenceStaysSilent) {
  // The peak is taken by magnitude, so -4 sets the scale and lands at half of full range, while 2
  // lands at a quarter.
  const std::vector<int16_t> pcm = synth::ToPcm({0.0f, 2.0f, -4.0f}, 0.5f);
  EXPECT_EQ(pcm, (std::vector<int16_t>{0, 8192, -16384}));
  // Silence has a peak of zero, which cannot be divided by, so it has to come out as zeros.
  EXPECT_EQ(synth::ToPcm({0.0f, 0.0f}, 0.8f), (std::vector<int16_t>{0, 0}));
}

}  // namespace
}  // namespace art
