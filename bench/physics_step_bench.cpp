// The cost of one physics step with the densest obstacle group on screen plus
// the shield and the rocket, through our layer and on a bare Box2D world
// holding the same bodies, measured in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "track/obstacle_catalogue.h"

#include "world_copy.h"

namespace {

constexpr float kDt = engine::Time::kFixedDeltaTime;

// The game scene in small, with the catalogue's densest group placed on
// screen. Every step the waiting obstacles ride with the track, as they do
// while the game is playing (down for 100 steps, then up again, so they stay
// on screen however long the benchmark runs).
struct Stage {
  // The engine is handed a raw pointer to this member, so physics has to outlive it; the
  // destructor therefore drops the engine first.
  engine::PhysicsWorld physics;
  std::unique_ptr<engine::Engine> engine;
  size_t groupIndex = 0;
  size_t groupBodies = 0;
  std::vector<engine::Transform*> riders;
  int stepCount = 0;

  // Advances the shared count and returns the vertical move for one step. Counts 0 to 99 give -2.4
  // * kDt and 100 to 199 give +2.4 * kDt, so every 200 steps the moves cancel out.
  float RideStep() {
    float dy = ((stepCount++ / 100) % 2 == 0 ? -2.4f : 2.4f) * kDt;
    return dy;
  }

  Stage() {
    engine::EngineOptions options;
    options.assetRoot = NIMBORA_ASSET_DIR;
    engine = std::make_unique<engine::Engine>(options);
    engine->AddSystem(&physics);
    engine->scenes.Register("Main", [](engine::Scene&) {});
    engine->scenes.LoadScene(0);
    engine::Scene& s = *engine->scenes.activeScene();
    auto* controller = s.CreateObject("MainController")->AddComponent<MainController>();
    engine::GameObject* region = s.CreateObject("ObstacleRegion");
    region->transform().SetPosition({0, -9.6f});
    controller->spawnRegion = &region->transform();

    ObstacleCatalogue catalogue = LoadAllObstacles(engine->resources);
    // The strict comparison keeps the first of several equally large groups: sizes 5, 9, 9 select
    // index 1.
    for (size_t i = 0; i < catalogue.size(); ++i) {
      size_t n = catalogue.desc(i).obstacles.size() + catalogue.desc(i).rubies.size();
      if (n > groupBodies) {
        groupBodies = n;
        groupIndex = i;
      }
    }
    engine::GameObject* g = s.Instantiate(catalogue[groupIndex], region);
    g->transform().SetLocalPosition({0, 4});
    // Only direct children tagged Obstacle ride; the benchmarks do not move the group's other
    // children.
    for (engine::GameObject* c : g->children()) {
      if (c->CompareTag("Obstacle")) riders.push_back(&c->transform());
    }

    auto body = [&](const char* name, const char* tag, engine::Vec2 pos, float r) {
      engine::GameObject* o = s.CreateObject(name);
      o->SetTag(tag);
      o->transform().SetPosition(pos);
      auto* rb = o->AddComponent<engine::Rigidbody2D>();
      // Without gravity the two bodies do not fall away during a long run.
      rb->SetGravityScale(0);
      o->AddComponent<engine::CircleCollider2D>()->SetRadius(r);
    };
    body("Shield", "Protection", {0, 0}, 0.6f);
    body("Rocket", "Player", {0, -4.4f}, 0.5f);
    // This has to come last: main reads the riders' bodies and copies the world as soon as the
    // constructor returns.
    physics.FixedStep(*engine, kDt);  // builds every fixture
  }
  ~Stage() { engine.reset(); }
};

Stage* stage = nullptr;
std::unique_ptr<b2World> bare;
// These point into the bare world, which owns the bodies, so they are valid only while it exists.
std::vector<b2Body*> bareRiders;
// Kept outside the benchmark function because the library may call it several times with different
// iteration counts, while the bodies keep their positions between calls.
int bareSteps = 0;

void BM_LayerStep(benchmark::State& state) {
  for (auto _ : state) {
    float dy = stage->RideStep();
    // The riders move through their transforms inside the timed loop, so the cost of moving them
    // counts towards the layer's step.
    for (engine::Transform* t : stage->riders) {
      engine::Vec2 p = t->localPosition();
      t->SetLocalPosition({p.x, p.y + dy});
    }
    stage->physics.FixedStep(*stage->engine, kDt);
  }
  state.counters["bodies"] = stage->physics.bodyCount();
}

void BM_BareBox2DStep(benchmark::State& state) {
  for (auto _ : state) {
    float dy = ((bareSteps++ / 100) % 2 == 0 ? -2.4f : 2.4f) * kDt;
    for (b2Body* b : bareRiders) {
      b->SetTransform(b->GetPosition() + b2Vec2(0, dy), b->GetAngle());
      // SetTransform does not wake a sleeping body. Without this call riders could fall asleep,
      // and the step would measure less work.
      b->SetAwake(true);
    }
    bare->Step(kDt, engine::PhysicsWorld::kVelocityIterations,
               engine::PhysicsWorld::kPositionIterations);
  }
  state.counters["bodies"] = bare->GetBodyCount();
}

// Our world stepped directly, bypassing the layer: separates the layer's own
// cost from differences between the two worlds' contents.
void BM_OwnWorldDirectStep(benchmark::State& state) {
  // Bodies are looked up before the timed loop so the component search is not measured. Every
  // rider needs a Rigidbody2D, as the result is used unchecked.
  std::vector<b2Body*> riders;
  for (engine::Transform* t : stage->riders) {
    riders.push_back(t->gameObject().GetComponent<engine::Rigidbody2D>()->body());
  }
  int steps = 0;
  for (auto _ : state) {
    float dy = ((steps++ / 100) % 2 == 0 ? -2.4f : 2.4f) * kDt;
    for (b2Body* b : riders) {
      b->SetTransform(b->GetPosition() + b2Vec2(0, dy), b->GetAngle());
      b->SetAwake(true);
    }
    stage->physics.world().Step(kDt, engine::PhysicsWorld::kVelocityIterations,
                                engine::PhysicsWorld::kPositionIterations);
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Nanoseconds per iteration, keyed by the full benchmark name; a later run with the same name
  // replaces the earlier value.
  std::map<std::string, double> nsPerStep;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.iterations > 0) {
        // The accumulated time is in seconds for all iterations together: 1.2 s over 100000
        // iterations gives 12000 ns.
        nsPerStep[r.benchmark_name()] =
            r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

// MinTime becomes part of the reported name, so changing it here means changing the lookup keys in
// main as well.
BENCHMARK(BM_LayerStep)->MinTime(1.0);
BENCHMARK(BM_BareBox2DStep)->MinTime(1.0);
// Benchmarks run in registration order by default, so this one, which moves the stage's bodies
// behind their transforms, comes after the layer's measurement.
BENCHMARK(BM_OwnWorldDirectStep)->MinTime(1.0);

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(false);
  Stage s;
  stage = &s;
  std::vector<b2Body*> riders;
  for (engine::Transform* t : s.riders) {
    riders.push_back(t->gameObject().GetComponent<engine::Rigidbody2D>()->body());
  }
  // Copied before any benchmark runs, so the bare world starts from the stage's state after its
  // single setup step.
  bare = bench::CopyWorld(s.physics.world(), riders, &bareRiders);
  std::printf("densest group: Group %zu (%zu obstacles and rubies), %d bodies in the world\n",
              s.groupIndex + 1, s.groupBodies, s.physics.bodyCount());
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A name that was not run, for example because of a command line filter, yields 0 here, and the
  // check below then skips the summary and its divisions.
  double layer = reporter.nsPerStep["BM_LayerStep/min_time:1.000"];
  double clone = reporter.nsPerStep["BM_BareBox2DStep/min_time:1.000"];
  double direct = reporter.nsPerStep["BM_OwnWorldDirectStep/min_time:1.000"];
  if (layer > 0 && clone > 0 && direct > 0) {
    // With layer 12000, direct 10000 and clone 8000 ns this prints 12.0 us, 10.0 us (ratio 1.20)
    // and 8.0 us (ratio 1.50).
    std::printf(
        "layer step %.1f us; b2World::Step on the same world %.1f us (ratio %.2f); "
        "on a fresh copy of its bodies %.1f us (ratio %.2f)\n",
        layer / 1000, direct / 1000, layer / direct, clone / 1000, layer / clone);
  }
  bare.reset();
  stage = nullptr;
  benchmark::Shutdown();
  return 0;
}
