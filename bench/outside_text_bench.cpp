// What showing a hostile text costs once it goes through the outside-text
// rule: cleaning a 900 KB reply field, and painting a leaderboard name (a
// row label of 480 × 56 canvas units at 40, on a 1080-wide window) kept
// inside its box, for a plain name and for the hostile ones. Figures only.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/outside_text.h"
#include "engine/render/font_cache.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_raster.h"

namespace {

std::string Hostile(int kind) {
  switch (kind) {
    case 1:
      return std::string(900 * 1024, 'W');
    case 2: {
      std::string words(900 * 1024, ' ');  // 184,320 times "name "
      for (size_t i = 0; i + 5 <= words.size(); i += 5) words.replace(i, 4, "name");
      return words;
    }
    default:
      return "Pilot 1234";
  }
}

const char* KindName(int kind) {
  return kind == 1 ? "900 KB word" : kind == 2 ? "900 KB of words" : "plain name";
}

void BM_CleanReplyField(benchmark::State& state) {
  const std::string raw = Hostile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::CleanOutsideText(raw, engine::OutsideTextUse::kName));
  }
  state.SetLabel(KindName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CleanReplyField)->Arg(0)->Arg(1)->Arg(2);

// Painted as the leaderboard shows it: cleaned, then kept inside the row.
// The raw variant skips the cleaning, to show the box alone holds.
void PaintName(benchmark::State& state, bool cleaned) {
  static engine::FontCache fonts(engine::FontCache::DefaultRegularPath(NIMBORA_DEFAULT_ASSET_DIR),
                                 engine::FontCache::DefaultBoldPath(NIMBORA_DEFAULT_ASSET_DIR));
  const int kind = static_cast<int>(state.range(0));
  const std::string raw = Hostile(kind);
  const std::string text =
      cleaned ? engine::CleanOutsideText(raw, engine::OutsideTextUse::kName) : raw;
  engine::TextRasterRequest request;
  request.runs = engine::ParseRichText(text, false);
  request.fontSize = 40;
  request.pixelScale = 1;
  request.keepInside = true;
  request.boxWidth = 480;
  request.boxHeight = 56;
  request.minFitScale = 0.7f;
  int64_t pixels = 0;
  for (auto _ : state) {
    SDL_Surface* s = engine::RasterizeText(fonts, request);
    if (s) pixels = static_cast<int64_t>(s->w) * s->h;
    SDL_FreeSurface(s);
  }
  state.SetLabel(KindName(kind));
  state.counters["texture_bytes"] = static_cast<double>(pixels * 4);
}
void BM_PaintCleanedName(benchmark::State& state) {
  PaintName(state, true);
}
void BM_PaintRawTextKeptInside(benchmark::State& state) {
  PaintName(state, false);
}
BENCHMARK(BM_PaintCleanedName)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintRawTextKeptInside)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
