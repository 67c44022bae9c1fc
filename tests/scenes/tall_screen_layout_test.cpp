// The real Main scene on screens of 9:16, 19.5:9 and 20:9 (the tall ones
// with a notch and a home indicator's safe area): every screen keeps its
// controls and texts inside the safe area, full-screen layers cover the
// whole height, edge-hung parts keep to their edge, the rocket stands where
// it stands at 9:16, and the track covers the taller view all through a run
// while new obstacle groups appear above its top.
//
// NIMBORA_LAYOUT_SHOTS=DIR writes a screenshot of each screen and shape to DIR.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/graphic.h"
#include "engine/render/image.h"
#include "engine/render/rect_mask.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "engine/transform.h"
#include "framework/toast/toast.h"
#include "main_scene_fixture.h"
#include "platform/game_services/game_services_client.h"
#include "player/my_player.h"
#include "player/protection_controller.h"
#include "scenes/main/shop_scene_refs.h"
#include "screens/classic_controller.h"
#include "screens/leaderboard_screen.h"
#include "screens/pause_controller.h"
#include "track/back_item.h"
#include "wallet/local_server.h"

namespace scenes_test {
namespace {

struct Shape {
  const char* name;
  int width, height;
  engine::SafeInsets safe;
  /// Canvas units from the bottom to the top edge.
  float canvasHeight;
};

void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

// Half-size surfaces of each shape; the tall ones with a phone's cut-outs.
const Shape kShapes[] = {
    {"9x16", 540, 960, {}, 1920},
    {"19.5x9", 540, 1170, {130, 60, 0, 0}, 2340},
    {"20x9", 540, 1200, {130, 60, 0, 0}, 2400},
};

class TallScreenBase : public MainSceneTest, public ::testing::WithParamInterface<Shape> {
 protected:
  explicit TallScreenBase(platform::DeploymentSettings deployment = {})
      : MainSceneTest(std::move(deployment)) {}

  void SetUp() override {
    const Shape& shape = GetParam();
    ASSERT_TRUE(services_);
    engine::Renderer& renderer = services_->renderer();
    ASSERT_TRUE(renderer.SetHeadlessSize(shape.width, shape.height));
    input().SetViewport(renderer.viewport());
    engine_->screen.safeArea = shape.safe;
    ASSERT_FLOAT_EQ(engine_->screen.canvasHeight, shape.canvasHeight);
    LoadMain();
  }

  static bool Clipped(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
      auto* mask = o->GetComponent<engine::RectMask>();
      if (mask && mask->enabled()) return true;
    }
    return false;
  }

  /// Checks what is on screen now; `screen` names it in failures.
  void ExpectLaidOut(const std::string& screen) {
    SaveShot(screen);
    const engine::Rect canvas = engine_->screen.CanvasRect();
    const engine::Rect safe = engine_->screen.SafeRect();
    constexpr float kSlack = 1.0f;
    std::vector<engine::Graphic*> drawn;
    services_->renderer().CollectCanvasGraphics(*engine_->scenes.activeScene(), drawn);
    int controls = 0;
    for (engine::Graphic* g : drawn) {
      engine::GameObject& o = g->gameObject();
      auto* rt = o.GetComponent<engine::RectTransform>();
      if (!rt || Clipped(o)) continue;
      const engine::Rect r = rt->WorldRect();
      const std::string what = screen + ": " + o.name();
      const bool fullScreen =
          r.width >= engine::kCanvasWidth - kSlack && r.height >= engine::kCanvasHeight - kSlack;
      if (fullScreen) {
        // A dimmer, backdrop or touch-catcher: the whole height, no bar.
        EXPECT_LE(r.y, canvas.y + kSlack) << what;
        EXPECT_GE(r.y + r.height, canvas.y + canvas.height - kSlack) << what;
        continue;
      }
      auto* text = dynamic_cast<engine::Text*>(g);
      const bool control = o.GetComponent<engine::Button>() != nullptr;
      if (!control && !(text && !text->text.empty() && text->color.a > 0)) continue;
      ++controls;
      EXPECT_GE(r.x, safe.x - kSlack) << what;
      EXPECT_LE(r.x + r.width, safe.x + safe.width + kSlack) << what;
      EXPECT_GE(r.y, safe.y - kSlack) << what << " reaches under the home indicator";
      EXPECT_LE(r.y + r.height, safe.y + safe.height + kSlack) << what << " reaches the notch";
    }
    EXPECT_GT(controls, 0) << screen << ": nothing to check";
  }

  /// The distance of `object`'s rectangle from the safe area's top edge (or
  /// bottom edge).
  float FromSafeTop(const engine::GameObject& object) const {
    const engine::Rect r = object.GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Rect safe = engine_->screen.SafeRect();
    return safe.y + safe.height - (r.y + r.height);
  }
  float FromSafeBottom(const engine::GameObject& object) const {
    const engine::Rect r = object.GetComponent<engine::RectTransform>()->WorldRect();
    return r.y - engine_->screen.SafeRect().y;
  }

  void SaveShot(const std::string& screen) {
    const char* dir = std::getenv("NIMBORA_LAYOUT_SHOTS");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    services_->renderer().SaveScreenshot(std::string(dir) + "/" + GetParam().name + "-" + screen +
                                         ".png");
  }

  engine::GameObject* Find(const char* name) const {
    return engine_->scenes.activeScene()->Find(name);
  }
};

class TallScreenTest : public TallScreenBase {};

// The leaderboard's rows come from the local services server over TLS.
struct ServerHolder {
  testing_support::TempDir serverDir{"tall-leaderboard-server"};
  testsupport::LocalServer server{serverDir.File("services.db")};
};

class TallLeaderboardTest : public ServerHolder, public TallScreenBase {
 protected:
  TallLeaderboardTest() : TallScreenBase(server.Settings()) {}
};

TEST_P(TallScreenTest, HomeAndItsPanelsKeepInsideTheSafeArea) {
  Frames(70);
  ExpectLaidOut("home");
  // The switches keep under the notch, the round buttons beside the rocket
  // at their 9:16 height above the bottom, the play buttons at the middle.
  EXPECT_NEAR(FromSafeTop(*refs().settingsButton->gameObject().parent()), 40, 1);
  EXPECT_NEAR(FromSafeBottom(refs().leaderboardButton->gameObject()), 320, 1);
  const engine::Rect canvas = engine_->screen.CanvasRect();
  const engine::Rect play =
      refs().playClassicButton->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_NEAR(play.center().y - canvas.center().y, 70, 1);

  Tap(refs().settingsButton);
  Frames(40);
  ExpectLaidOut("settings");
}

TEST_P(TallScreenTest, ShopStarStoreAndWalletSignInKeepInsideTheSafeArea) {
  Frames(70);
  Tap(refs().shop.openButton);
  Frames(40);
  ExpectLaidOut("shop");
  Tap(refs().shop.starsTab);
  Frames(10);
  ExpectLaidOut("star-store");
  Tap(refs().wallet.signInButton);
  Frames(40);
  ASSERT_TRUE(refs().wallet.loginButton->gameObject().activeInHierarchy());
  ExpectLaidOut("wallet-sign-in");
}

TEST_P(TallScreenTest, LeaderboardKeepsInsideTheSafeArea) {
  Frames(70);
  Tap(refs().leaderboardButton);  // signed out: a toast says it signs in
  Frames(60);
  ExpectLaidOut("leaderboard-signing-in");
}

TEST_P(TallLeaderboardTest, TheLeaderboardsRowsKeepInsideTheSafeArea) {
  auto& gs = server.gameServices();
  for (int i = 0; i < 25; ++i) {
    gs.SubmitScore("local-dev-leaderboard", gs.RegisterPlayer().id, 1000 - i * 10);
  }
  ASSERT_TRUE(RunUntil([&] { return services_->gameServicesClient().IsAuthenticated(); }, 600));
  Frames(10);
  Tap(refs().leaderboardButton);
  LeaderboardScreen& screen = *refs().leaderboardScreen;
  ASSERT_TRUE(RunUntil([&] { return screen.state() != LeaderboardScreen::State::kLoading; }, 600));
  ASSERT_EQ(screen.state(), LeaderboardScreen::State::kShown);
  Frames(10);
  ExpectLaidOut("leaderboard");
}

TEST_P(TallScreenTest, RunHudPauseAndTheRunsEndKeepInsideTheSafeArea) {
  Frames(70);
  Tap(refs().playClassicButton);
  Frames(30);
  ExpectLaidOut("classic-hud");
  EXPECT_NEAR(FromSafeTop(*mc().classicController->scoreObj->parent()), 40, 1);
  Tap(refs().classicMenuButton);
  Frames(40);
  ExpectLaidOut("pause");
  engine::GameObject* resume = Find("Continue");
  ASSERT_NE(resume, nullptr);
  Tap(resume->GetComponent<engine::Button>());
  Frames(10);
  ASSERT_EQ(MainController::gameState, State::PLAYING);

  // The run ends (no continue offer: nothing is verified online here) at
  // the game over.
  mc().CheckAndShowContinue();
  ASSERT_TRUE(RunUntil([&] { return mc().startFrame->activeInHierarchy(); }, 60 * 20));
  Frames(40);
  ExpectLaidOut("game-over");
  if (Toast::instance) {
    Toast::instance->ShowMessage("A toast keeps above the home indicator", 2.0f);
    Frames(30);
    ExpectLaidOut("toast");
  }
}

TEST_P(TallScreenTest, ChallengeHudAndItsHintKeepTheirEdges) {
  Frames(70);
  Tap(refs().playChallengeButton);
  Frames(40);
  ExpectLaidOut("challenge");
  // The hint waits just above the rocket, as at 9:16.
  engine::GameObject* guide = Find("ChallengeGuide");
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->activeInHierarchy());
  EXPECT_NEAR(FromSafeBottom(*guide), 885, 1);
}

TEST_P(TallScreenTest, TheRocketKeepsItsPlaceAndTheTrackCoversTheTallerView) {
  Frames(70);
  engine::Renderer& renderer = services_->renderer();
  const engine::Viewport& v = renderer.viewport();
  // 520 canvas units above the bottom edge, on every shape.
  const engine::Vec2 rocket = refs().player->transform().position();
  EXPECT_NEAR(rocket.y, -4.4f, 1e-3f);
  EXPECT_NEAR(static_cast<float>(v.screenHeight) - v.WorldToScreen(rocket).y, 520 * v.scale, 0.5f);
  int64_t fills = 0;
  EXPECT_EQ(StalePixelsAfterDrawing(fills), 0) << "home";
  // The shield's drag box is the whole screen less its radius: down to the
  // bottom edge, up to the real top.
  const ProtectionController& drag = *refs().dragArea;
  const float radius =
      engine::kCanvasWidth / engine::kCanvasUnitsPerWorldUnit / 2 - drag.limitSize.x;
  EXPECT_NEAR(drag.limitCentre.y - drag.limitSize.y, -9.6f + radius, 1e-3f);
  EXPECT_NEAR(drag.limitCentre.y + drag.limitSize.y,
              engine_->screen.top() / engine::kCanvasUnitsPerWorldUnit - radius, 1e-3f);

  // A long run with its groups taken away as they arrive, so nobody is hit:
  // no frame leaves the top bare, and every group placed after the first
  // comes in above the top edge (the first waits at it, as at 9:16).
  Tap(refs().playClassicButton);
  const float viewTop = engine_->screen.top() / engine::kCanvasUnitsPerWorldUnit;
  std::set<const engine::Transform*> seen;
  for (engine::Transform* group : refs().spawnRegion->children()) seen.insert(group);
  int placedAbove = 0;
  for (int frame = 0; frame < 60 * 40 && MainController::IsPlaying(); ++frame) {
    Frames(1);
    for (engine::Transform* group : refs().spawnRegion->children()) {
      if (!seen.insert(group).second) continue;
      ++placedAbove;
      EXPECT_GT(group->position().y, viewTop) << "a group appeared inside the view";
    }
    if (frame % 120 == 119) {
      EXPECT_EQ(StalePixelsAfterDrawing(fills), 0) << "frame " << frame;
      mc().ClearObstacle();
      seen.clear();
      Frames(1);
      for (engine::Transform* group : refs().spawnRegion->children()) seen.insert(group);
    }
  }
  EXPECT_TRUE(MainController::IsPlaying());
  EXPECT_GE(placedAbove, 3);
  EXPECT_GE(mc().currentLevel, 4);
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}
INSTANTIATE_TEST_SUITE_P(Shapes, TallScreenTest, ::testing::ValuesIn(kShapes), ShapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, TallLeaderboardTest, ::testing::ValuesIn(kShapes), ShapeName);

// A desktop window made taller during a run: a tile joins the top of the
// track at once, in step with the others, and no frame after leaves the top
// bare.
TEST_F(MainSceneTest, AWindowMadeTallerInARunGrowsTheTrackAtItsTop) {
  LoadMain();
  Frames(70);
  Tap(refs().playClassicButton);
  for (int i = 0; i < 6; ++i) {  // past the home tile's recycling
    mc().ClearObstacle();
    Frames(200);
  }
  ASSERT_TRUE(MainController::IsPlaying());
  ASSERT_EQ(mc().backs.size(), 3u);

  engine::Renderer& renderer = services_->renderer();
  ASSERT_TRUE(renderer.SetHeadlessSize(540, 1200));
  input().SetViewport(renderer.viewport());
  Frames(1);
  ASSERT_EQ(mc().backs.size(), 4u);
  std::vector<float> ys;
  for (const BackItem* back : mc().backs) ys.push_back(back->anchoredY());
  std::sort(ys.begin(), ys.end());
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], 1240, 1) << i;

  int64_t fills = 0;
  for (int i = 0; i < 20 && MainController::IsPlaying(); ++i) {
    mc().ClearObstacle();
    Frames(60);
    EXPECT_EQ(StalePixelsAfterDrawing(fills), 0) << "after " << i + 1 << " s";
  }
  EXPECT_TRUE(MainController::IsPlaying());
}

// A phone turned on its side in a run: the run freezes under the picture,
// which takes the touches; upright again the picture goes and the run waits
// for the pause toggle. A desktop's wide window only letterboxes.
TEST_F(MainSceneTest, APhoneTurnedSidewaysFreezesTheRunUnderThePictureToTurnIt) {
  for (const bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "phone" : "desktop");
    engine_->screen.portraitDevice = phone;
    engine::Renderer& renderer = services_->renderer();
    ASSERT_TRUE(renderer.SetHeadlessSize(540, 960));
    input().SetViewport(renderer.viewport());
    if (!scenes::CurrentMainSceneRefs()) LoadMain();
    Frames(70);
    Tap(refs().playClassicButton);
    Frames(20);
    ASSERT_EQ(MainController::gameState, State::PLAYING);
    engine::GameObject* overlay = engine_->scenes.activeScene()->Find("TurnPhone");
    ASSERT_NE(overlay, nullptr);

    ASSERT_TRUE(renderer.SetHeadlessSize(960, 540));
    input().SetViewport(renderer.viewport());
    Frames(5);
    EXPECT_EQ(engine_->screen.turnedSideways, phone);
    EXPECT_FLOAT_EQ(engine_->screen.canvasHeight, engine::kCanvasHeight);
    const engine::Graphic* top = renderer.RaycastCanvas(*engine_->scenes.activeScene(), {0, 0});
    // Beside the portrait canvas: the cover's dark blue on a phone, so the
    // picture fills the screen; black bars on the desktop.
    const engine::Rgba8 bar = renderer.ReadPixel(10, 270).value_or(engine::Rgba8{});
    if (phone) {
      EXPECT_EQ(engine_->time.timeScale, 0.0f);
      ASSERT_NE(top, nullptr);
      EXPECT_EQ(top->gameObject().parent(), overlay);  // the picture's cover takes the touch
      EXPECT_TRUE(bar.r == 10 && bar.g == 15 && bar.b == 45)
          << int(bar.r) << "," << int(bar.g) << "," << int(bar.b);
    } else {
      EXPECT_EQ(engine_->time.timeScale, 1.0f);
      EXPECT_FALSE(top && top->gameObject().parent() == overlay);
      EXPECT_TRUE(bar.r == 0 && bar.g == 0 && bar.b == 0);
    }

    ASSERT_TRUE(renderer.SetHeadlessSize(540, 960));
    input().SetViewport(renderer.viewport());
    Frames(5);
    EXPECT_FALSE(engine_->screen.turnedSideways);
    top = renderer.RaycastCanvas(*engine_->scenes.activeScene(), {0, 0});
    EXPECT_FALSE(top && top->gameObject().parent() == overlay);
    if (phone) {
      EXPECT_EQ(engine_->time.timeScale, 0.0f);  // waits for the player
      Tap(refs().classicPause);
      EXPECT_EQ(engine_->time.timeScale, 1.0f);
    }
    mc().ClearObstacle();
  }
}

}  // namespace
}  // namespace scenes_test
