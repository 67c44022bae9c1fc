// One headless frame of a scene holding 1,000 plain behaviours, each with a
// trivial Update: the fixed cost the engine adds per behaviour per frame, and
// the heap allocations a steady-state frame makes (expected: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/log.h"

#include "alloc_counter.h"

namespace {

constexpr int kBehaviours = 1000;
constexpr int kWarmUpFrames = 10;

struct Plain : engine::Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};

void BM_EngineFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.scenes.Register("Bench", [](engine::Scene& scene) {
    for (int i = 0; i < kBehaviours; ++i) scene.CreateObject("plain")->AddComponent<Plain>();
  });
  engine.scenes.LoadScene(0);
  // Start and the first frames grow the engine's lists to their working size.
  engine::RunHeadlessFrames(engine, kWarmUpFrames);

  long long before = gAllocations.load();
  for (auto _ : state) {
    engine.RunFrame(engine::kHeadlessFrameSeconds);
  }
  long long allocations = gAllocations.load() - before;
  double frames = static_cast<double>(state.iterations());

  state.counters["behaviours"] = kBehaviours;
  state.counters["time_per_behaviour"] = benchmark::Counter(
      frames * kBehaviours, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  std::printf("engine frame: %d behaviours, %.3f heap allocations per frame over %.0f frames\n",
              kBehaviours, static_cast<double>(allocations) / frames, frames);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
