// What the Main scene draws, read back from the software surface.
#include <cstdlib>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "engine/transform.h"
#include "main_scene_fixture.h"
#include "player/my_player.h"
#include "screens/classic_controller.h"
#include "track/back_item.h"

namespace scenes_test {
namespace {

int Difference(engine::Rgba8 a, engine::Rgba8 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class MainSceneRenderTest : public MainSceneTest {
 protected:
  engine::Renderer& renderer() const { return services_->renderer(); }
  engine::Rgba8 Background() const {
    const engine::Color bg = services_->renderer().camera().backgroundColor;
    auto channel = [](float v) { return static_cast<uint8_t>(v * 255 + 0.5f); };
    return {channel(bg.r), channel(bg.g), channel(bg.b), 255};
  }
  engine::Rgba8 PixelAtCanvas(engine::Vec2 canvas) {
    const engine::Vec2 px = renderer().viewport().CanvasToScreen(canvas);
    std::optional<engine::Rgba8> p =
        renderer().ReadPixel(static_cast<int>(px.x), static_cast<int>(px.y));
    EXPECT_TRUE(p.has_value());
    return p.value_or(engine::Rgba8{});
  }
  /// Pixels on a grid over `area` (canvas units) whose colour changes when
  /// `object` is hidden.
  int ChangedWhenHidden(engine::GameObject* object, engine::Rect area) {
    std::vector<engine::Rgba8> shown, hidden;
    auto sample = [&](std::vector<engine::Rgba8>& out) {
      renderer().DrawScene(engine_->scenes.activeScene());
      for (float y = area.y; y < area.y + area.height; y += 10)
        for (float x = area.x; x < area.x + area.width; x += 10)
          out.push_back(PixelAtCanvas({x, y}));
    };
    sample(shown);
    object->SetActive(false);
    sample(hidden);
    object->SetActive(true);
    int changed = 0;
    for (size_t i = 0; i < shown.size(); ++i) changed += Difference(shown[i], hidden[i]) > 40;
    return changed;
  }
};

TEST_F(MainSceneRenderTest, HomeFrameShowsTitleAndRocketOverTheTrackWithoutHoles) {
  LoadMain();
  Frames(70);  // the splash has gone

  // The title is drawn where it belongs, and the rocket is not hidden under
  // the track (which is drawn behind the world, though it is laid out as
  // interface elements).
  EXPECT_GT(ChangedWhenHidden(mc().gameTitle, {-400, 460, 800, 200}), 200);
  EXPECT_GT(ChangedWhenHidden(&refs().player->gameObject(), {-60, -560, 120, 260}), 100);

  // No pixel shows magenta (a missing picture), black (nothing drawn) or the
  // bare camera background (a gap in the track).
  renderer().DrawScene(engine_->scenes.activeScene());
  const engine::Rgba8 background = Background();
  for (float y = -955; y < 960; y += 40) {
    for (float x = -535; x < 540; x += 40) {
      const engine::Rgba8 p = PixelAtCanvas({x, y});
      EXPECT_FALSE(p.r > 240 && p.g < 20 && p.b > 240) << x << "," << y;
      EXPECT_GT(p.r + p.g + p.b, 0) << x << "," << y;
      EXPECT_GT(Difference(p, background), 0) << x << "," << y;
    }
  }
}

TEST_F(MainSceneRenderTest, TheSkyHasNoHoleWhenTheHomeTileIsRecycled) {
  LoadMain();
  Frames(70);
  Tap(refs().playClassicButton);
  // The screen-high home tile goes to the top once it is 1400 units down,
  // while its upper part is still on screen.
  ASSERT_TRUE(RunUntil([&] { return mc().backs[0]->anchoredY() > 0; }, 60 * 8));
  Frames(10);
  renderer().DrawScene(engine_->scenes.activeScene());
  for (float x = -500; x < 540; x += 100) {
    EXPECT_GT(Difference(PixelAtCanvas({x, -950}), Background()), 6) << x;
  }
}

// The opaque track covers the screen, so the background is not filled under
// it; the frame must then still paint every pixel itself.
TEST_F(MainSceneRenderTest, TheTrackPaintsEveryPixelSoTheBackgroundIsNotFilledUnderIt) {
  LoadMain();
  Frames(70);
  Tap(refs().playClassicButton);
  int64_t fills = 0;
  // From the start of the run past the recycling of the screen-high home
  // tile, whose gap below is filled by drawing a tile again.
  bool recycled = false;
  for (int i = 0; i < 16; ++i) {
    Frames(30);
    recycled = recycled || mc().backs[0]->anchoredY() > 0;
    EXPECT_EQ(StalePixelsAfterDrawing(fills), 0) << "after " << (i + 1) * 30 << " frames";
  }
  EXPECT_TRUE(recycled);
  EXPECT_EQ(fills, 0);

  // With the track hidden nothing covers the screen: the background is
  // filled, and nothing stale shows.
  for (BackItem* back : mc().backs) back->gameObject().SetActive(false);
  EXPECT_EQ(StalePixelsAfterDrawing(fills), 0);
  EXPECT_EQ(fills, 1);
}

TEST_F(MainSceneRenderTest, TheClassicScoreStaysOverObstaclesPassingUnderIt) {
  LoadMain();
  Frames(70);
  Tap(refs().playClassicButton);
  Frames(60);
  // Every obstacle of the first group, gathered under the score.
  ClassicController& hud = *mc().classicController;
  auto* scoreRect = hud.scoreText->gameObject().GetComponent<engine::RectTransform>();
  const engine::Rect area = scoreRect->WorldRect();
  const engine::Vec2 under = renderer().camera().CanvasToWorld(area.center());
  engine::Transform* region = refs().spawnRegion;
  ASSERT_GT(region->childCount(), 0);
  for (engine::Transform* group : region->children()) {
    group->SetPosition(under);
    for (engine::Transform* piece : group->children()) piece->SetPosition(under);
  }
  ASSERT_GT(ChangedWhenHidden(&region->gameObject(), area), 0) << "the obstacles reach the score";

  // The pixels the score's glyphs fill with its own colour when nothing is
  // under them keep that colour with the obstacles there: the HUD is drawn
  // above the world.
  auto sample = [&] {
    std::vector<engine::Rgba8> out;
    renderer().DrawScene(engine_->scenes.activeScene());
    for (float y = area.y; y < area.y + area.height; y += 6)
      for (float x = area.x; x < area.x + area.width; x += 6) out.push_back(PixelAtCanvas({x, y}));
    return out;
  };
  const std::vector<engine::Rgba8> withObstacles = sample();
  region->gameObject().SetActive(false);
  const std::vector<engine::Rgba8> alone = sample();
  region->gameObject().SetActive(true);
  const engine::Color c = hud.scoreText->color;
  auto channel = [](float v) { return static_cast<uint8_t>(v * 255 + 0.5f); };
  const engine::Rgba8 ink{channel(c.r), channel(c.g), channel(c.b), 255};
  int glyphPixels = 0, covered = 0;
  for (size_t i = 0; i < alone.size(); ++i) {
    if (Difference(alone[i], ink) > 12) continue;
    ++glyphPixels;
    covered += Difference(withObstacles[i], ink) > 12;
  }
  EXPECT_GT(glyphPixels, 20);
  EXPECT_EQ(covered, 0);
}

}  // namespace
}  // namespace scenes_test
