// Drawing cost of a full screen in the headless surface: a full-screen tile
// image, 30 world sprites and 10 labels, at the canvas's own size and at half
// of it; and the cost of a label whose text did not change against one that
// changes every frame. Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/scene.h"

namespace {

using namespace engine;

std::shared_ptr<Sprite> Gradient(const char* name, int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(40 + 100 * y / h);
      p[1] = static_cast<uint8_t>(60 + 120 * x / w);
      p[2] = 200;
      p[3] = 255;
    }
  }
  return Sprite::FromPixels(name, w, h, std::move(px));
}

struct Bench {
  explicit Bench(int width, int height) {
    Log::SetConsoleEnabled(false);
    RendererOptions ro;
    ro.width = width;
    ro.height = height;
    renderer = std::make_unique<Renderer>(ro);
    engine.AddSystem(renderer.get());
  }
  ~Bench() {
    engine.scenes.UnloadActive();
    engine.RemoveSystem(renderer.get());
  }
  Scene& Load(std::function<void(Scene&)> build) {
    engine.scenes.Register("Bench", std::move(build));
    engine.scenes.LoadScene(0);
    return *engine.scenes.activeScene();
  }
  static GameObject* Canvas(Scene& s) {
    GameObject* c = s.CreateObject("Canvas");
    c->AddComponent<RectTransform>()->StretchToParent();
    c->AddComponent<engine::Canvas>();
    return c;
  }
  static Text* Label(Scene& s, GameObject* parent, Vec2 at, std::string text) {
    GameObject* o = s.CreateObject("Label", parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = {900, 80};
    auto* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = 40;
    return t;
  }

  Engine engine;
  std::unique_ptr<Renderer> renderer;
};

void BM_FullCanvasFrame(benchmark::State& state) {
  Bench b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto tile = Gradient("tile", 540, 960);
  auto obstacle = Gradient("obstacle", 100, 100);
  Scene& scene = b.Load([&](Scene& s) {
    for (int i = 0; i < 30; ++i) {
      GameObject* o = s.CreateObject("Obstacle");
      o->transform().SetLocalPosition({-4.5f + (i % 6) * 1.8f, -8 + (i / 6) * 3.5f});
      o->transform().SetLocalRotation(static_cast<float>(i * 12));
      o->AddComponent<SpriteRenderer>()->sprite = obstacle;
    }
    GameObject* canvas = Bench::Canvas(s);
    GameObject* bg = s.CreateObject("Tile", canvas);
    bg->AddComponent<RectTransform>()->StretchToParent();
    bg->AddComponent<Image>()->sprite = tile;
    bg->GetComponent<Image>()->color = Color::White().WithAlpha(0.8f);
    for (int i = 0; i < 10; ++i) {
      Bench::Label(s, canvas, {0, 800.0f - i * 170}, "Label number " + std::to_string(i));
    }
  });
  for (auto _ : state) b.renderer->DrawScene(&scene);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["text_paints"] = static_cast<double>(b.renderer->stats().textRasterizations);
}
BENCHMARK(BM_FullCanvasFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond);

// A frame with one label whose text stays the same, against one whose text
// changes every frame (and so is painted again each time).
void LabelFrame(benchmark::State& state, bool changeEveryFrame) {
  Bench b(540, 960);
  Text* label = nullptr;
  Scene& scene = b.Load([&](Scene& s) {
    label = Bench::Label(s, Bench::Canvas(s), {0, 0}, "");
    label->fontSize = 60;
  });
  auto textFor = [](int n) {
    return "Score " + std::to_string(n) + "  <b>Level 12</b>  Best <color=#FFD23F>98765</color>";
  };
  label->text = textFor(0);
  int n = 0;
  for (auto _ : state) {
    if (changeEveryFrame) label->text = textFor(++n);
    b.renderer->DrawScene(&scene);
  }
  state.counters["text_paints"] = static_cast<double>(b.renderer->stats().textRasterizations);
}
void BM_LabelUnchanged(benchmark::State& state) {
  LabelFrame(state, false);
}
void BM_LabelChangedEveryFrame(benchmark::State& state) {
  LabelFrame(state, true);
}
BENCHMARK(BM_LabelUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelChangedEveryFrame)->Unit(benchmark::kMicrosecond);

// The game's pattern: a large score and a small counter beside it, their
// digits changing in turn, so the font is asked for at two sizes by turns.
void BM_LabelsOfTwoSizesInTurn(benchmark::State& state) {
  Bench b(540, 960);
  Text* score = nullptr;
  Text* count = nullptr;
  Scene& scene = b.Load([&](Scene& s) {
    GameObject* canvas = Bench::Canvas(s);
    score = Bench::Label(s, canvas, {0, 600}, "0");
    score->fontSize = 130;
    count = Bench::Label(s, canvas, {0, 300}, "0");
    count->fontSize = 52;
  });
  int n = 0;
  for (auto _ : state) {
    ++n;
    (n % 2 ? score : count)->text = std::to_string(n / 2);
    b.renderer->DrawScene(&scene);
  }
  state.counters["text_paints"] = static_cast<double>(b.renderer->stats().textRasterizations);
}
BENCHMARK(BM_LabelsOfTwoSizesInTurn)->Unit(benchmark::kMicrosecond);

// The same frame without the label: the label's own cost is the difference.
void BM_EmptyCanvasFrame(benchmark::State& state) {
  Bench b(540, 960);
  Scene& scene = b.Load([&](Scene& s) { Bench::Canvas(s); });
  for (auto _ : state) b.renderer->DrawScene(&scene);
}
BENCHMARK(BM_EmptyCanvasFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
