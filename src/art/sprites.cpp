// The sprite catalogue: every picture of the game under its stable name.
#include "art/sprites.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "art/palette.h"
#include "art/worker_threads.h"

namespace art {
namespace {

// Adds a recipe; the picture is drawn later, possibly on a worker thread.
template <typename Make>
void Add(std::vector<SpriteRecipe>& out, std::string name, Make make, float unitsPerPixel = 1.0f) {
  out.push_back({std::move(name), std::function<Image()>(std::move(make)), unitsPerPixel, {}});
}

// Rows per band of the track's pictures: about a tenth of a millisecond of
// drawing each, so a tile and a strip are made within the second and a half
// a recycled tile waits above the screen, a band a frame.
constexpr int kTileRowsPerBand = 8;
constexpr int kStripRowsPerBand = 1;

std::vector<SpriteRecipe> Recipes() {
  std::vector<SpriteRecipe> out;
  for (int i = 0; i < kTileCount; ++i) {
    Add(
        out, "tile/" + std::to_string(i), [=] { return MakeTile(i); }, 2.0f);
    out.back().bands = {kTileWidth, kTileHeight, kTileRowsPerBand, [=] { return TilePainter(i); }};
  }
  for (int i = 0; i < kStripCount; ++i) {
    Add(
        out, "strip/" + std::to_string(i), [=] { return MakeStrip(i); }, 2.0f);
    out.back().bands = {kTileWidth, kStripHeight, kStripRowsPerBand,
                        [=] { return StripPainter(i); }};
  }
  for (int i = 0; i < kCharacterCount; ++i) {
    Add(out, "character/" + std::to_string(i), [=] { return MakeCharacter(i); });
  }
  Add(out, "rocket/body", [=] { return MakeRocketBody(); });
  for (int i = 0; i < kFlameFrames; ++i)
    Add(out, "rocket/flame/" + std::to_string(i), [=] { return MakeFlame(i); });
  Add(out, "rope/segment", [=] { return MakeRopeSegment(); });
  Add(out, "shield", [=] { return MakeShield(); });

  Add(out, "obstacle/box", [=] { return MakeObstacleBox(); });
  Add(out, "obstacle/ball", [=] { return MakeObstacleBall(); });
  Add(out, "obstacle/bar", [=] { return MakeObstacleBar(); });
  Add(out, "obstacle/triangle", [=] { return MakeObstacleTriangle(); });
  Add(out, "obstacle/spike", [=] { return MakeObstacleSpike(); });
  Add(out, "obstacle/hexagon", [=] { return MakeObstacleHexagon(); });
  Add(out, "obstacle/guide", [=] { return MakeObstacleGuide(); });
  Add(out, "ruby", [=] { return MakeRuby(); });
  Add(out, "star", [=] { return MakeStar(); });

  for (ButtonColor c : {ButtonColor::kGreen, ButtonColor::kBlue, ButtonColor::kOrange,
                        ButtonColor::kRed, ButtonColor::kPurple, ButtonColor::kGrey}) {
    Add(out, "ui/button/" + std::string(ButtonColorName(c)), [=] { return MakeButton(c); });
    Add(out, "ui/button/round/" + std::string(ButtonColorName(c)),
        [=] { return MakeRoundButton(c); });
  }
  // Large frames are drawn at half size; their gradients scale up cleanly.
  Add(
      out, "ui/panel", [=] { return MakePanel(450, 600, Hex(0x3D63D6), Hex(0x243A9A)); }, 2.0f);
  Add(
      out, "ui/dialog", [=] { return MakePanel(440, 330, Hex(0x7A4FE0), Hex(0x45279E)); }, 2.0f);
  Add(
      out, "ui/continue/classic", [=] { return MakePanel(480, 620, Hex(0x2F9BFF), Hex(0x1C4FA8)); },
      2.0f);
  Add(
      out, "ui/continue/challenge",
      [=] { return MakePanel(480, 620, Hex(0xA8344E), Hex(0x55173C)); }, 2.0f);
  Add(out, "ui/toast", [=] { return MakeToast(); });
  Add(out, "ui/progress/back", [=] { return MakeProgressBack(); });
  Add(out, "ui/progress/fill", [=] { return MakeProgressFill(); });
  Add(out, "ui/tab/on", [=] { return MakeTab(true); });
  Add(out, "ui/tab/off", [=] { return MakeTab(false); });
  for (std::string_view icon : IconNames())
    Add(out, "ui/icon/" + std::string(icon), [=] { return MakeIcon(icon); });
  Add(out, "ui/level/locked", [=] { return MakeLevelBadge(0); });
  Add(out, "ui/level/current", [=] { return MakeLevelBadge(1); });
  Add(out, "ui/level/passed", [=] { return MakeLevelBadge(2); });
  Add(out, "ui/result/completed", [=] { return MakeResultIcon(true); });
  Add(out, "ui/result/failed", [=] { return MakeResultIcon(false); });
  Add(
      out, "ui/result/completed_bg", [=] { return MakeResultBackground(true); }, 2.0f);
  Add(
      out, "ui/result/failed_bg", [=] { return MakeResultBackground(false); }, 2.0f);

  for (int i = 0; i < kFireworksFrames; ++i)
    Add(
        out, "fireworks/" + std::to_string(i), [=] { return MakeFireworks(i); }, 2.0f);
  Add(
      out, "flash", [=] { return MakeFlash(); }, 8.0f);
  Add(out, "title", [=] { return MakeTitle(); });
  Add(out, "splash/logo", [=] { return MakeSplashLogo(); });
  Add(out, "splash/mascot", [=] { return MakeSplashMascot(); });
  Add(
      out, "splash/background", [=] { return MakeSplashBackground(); }, 2.0f);
  Add(out, "ui/turn_phone", [=] { return MakeTurnPhone(); });
  return out;
}

}  // namespace

std::vector<SpriteRecipe> SpriteRecipes() {
  return Recipes();
}

std::vector<NamedImage> GenerateAllSprites(int threads) {
  const std::vector<SpriteRecipe> recipes = Recipes();
  std::vector<NamedImage> out(recipes.size());
  // The slowest pictures go to the workers first, so no worker is left with
  // a long one at the end. Every picture depends only on its own recipe, so
  // the result is the same for any number of workers and any order.
  std::vector<size_t> order(recipes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto slow = [&](size_t i) {
    const std::string& n = recipes[i].name;
    return n == "title" || n.rfind("splash/", 0) == 0 || n.rfind("tile/", 0) == 0;
  };
  std::stable_partition(order.begin(), order.end(), slow);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < order.size(); k = next++) {
      const size_t i = order[k];
      out[i] = {recipes[i].name, recipes[i].make(), recipes[i].unitsPerPixel};
    }
  };
  if (!kCanStartThreads) {
    threads = 1;
  } else if (threads <= 0) {
    threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  }
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  return out;
}

const NamedImage* SpriteCatalogue::Find(std::string_view name) const {
  for (const NamedImage& s : sprites_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace art
