#pragma once
// The game scene in small, run through the engine's own frame loop: a screen
// element with the track region at its bottom, the three tiles built from a
// real tile template, the obstacle region at (0, -9.6) with the catalogue from
// assets/GroupObstacles, physics stepping, the Classic and Challenge screens,
// settings in an SQLite file on disk and a wall clock that moves only with the
// frames (or when a test moves it).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/scene.h"
#include "framework/prefs/cprefs.h"
#include "framework/utils/cutils.h"
#include "game/main_controller.h"
#include "platform/settings/settings_store.h"
#include "platform/test_support.h"
#include "player/my_player.h"
#include "player/protection.h"
#include "screens/challenge_all_completed.h"
#include "screens/challenge_controller.h"
#include "screens/classic_controller.h"
#include "track/back_item.h"

namespace flow_test {

inline std::shared_ptr<engine::Sprite> Picture(const std::string& name, int height = 4) {
  return engine::Sprite::FromPixels(name, 2, height,
                                    std::vector<uint8_t>(static_cast<size_t>(2 * height * 4), 255));
}

inline engine::GameObject* Ui(engine::Scene& s, const char* name, engine::GameObject* parent) {
  engine::GameObject* o = s.CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>();
  return o;
}

inline engine::Text* Label(engine::Scene& s, const char* name, engine::GameObject* parent) {
  return Ui(s, name, parent)->AddComponent<engine::Text>();
}

/// The tile template: bottom-anchored, centred, with a strip and a level label.
inline engine::GameObject* BuildTile(engine::Scene& s, engine::GameObject* parent) {
  engine::GameObject* tile = s.CreateObject("Back", parent);
  auto* rect = tile->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
  rect->pivot = {0.5f, 0.0f};
  tile->AddComponent<engine::Image>();
  auto* back = tile->AddComponent<BackItem>();
  engine::GameObject* strip = Ui(s, "Strip", tile);
  back->bottomImage = strip->AddComponent<engine::Image>();
  back->levelText = Label(s, "Level", tile);
  for (int i = 0; i < 11; ++i) back->backSprites.push_back(Picture("back " + std::to_string(i)));
  for (int i = 0; i < 12; ++i) back->botSprites.push_back(Picture("strip " + std::to_string(i)));
  return tile;
}

class FlowTest : public ::testing::Test {
 protected:
  using State = MainController::GameState;

  FlowTest() {
    store_ = platform::SettingsStore::Open(dir_.File("settings.db"));
    CPrefs::Bind(store_.get());
    engine::EngineOptions options;
    options.wallClock = &wall;
    options.assetRoot = NIMBORA_ASSET_DIR;
    engine_ = std::make_unique<engine::Engine>(options);
    CUtils::Bind(engine_.get(), nullptr);
    engine_->AddSystem(&physics);
    MainController::gameState = MainController::lastState = State::START;
  }

  ~FlowTest() override {
    // Flush what a test destroyed after its last frame before the scene is
    // torn down: the engine's teardown frees a parent before a pending child.
    if (engine::Scene* scene = engine_->scenes.activeScene()) scene->FlushDestroyed();
    engine_.reset();
    CUtils::Bind(nullptr, nullptr);
    CPrefs::Bind(nullptr);
    MainController::gameState = MainController::lastState = State::START;
  }

  /// Builds and loads the scene; `before` may add systems first.
  void LoadMain() {
    engine_->scenes.Register("Main", [this](engine::Scene& s) { Build(s); });
    engine_->scenes.LoadScene(0);
    Frames(1);  // Start: the tiles are built
  }

  void Build(engine::Scene& s) {
    engine::GameObject* screen = Ui(s, "Screen", nullptr);
    screen->GetComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
    engine::GameObject* region = Ui(s, "BackRegion", screen);
    auto* regionRect = region->GetComponent<engine::RectTransform>();
    regionRect->anchorMin = {0, 0};
    regionRect->anchorMax = {1, 0};
    regionRect->sizeDelta = {0, 0};
    regionRect->pivot = {0.5f, 0};

    engine::GameObject* obstacles = s.CreateObject("ObstacleRegion");
    obstacles->transform().SetPosition({0, -9.6f});

    mc = s.CreateObject("MainController")->AddComponent<MainController>();
    mc->backRegion = &region->transform();
    mc->spawnRegion = &obstacles->transform();
    mc->backPrefab = [](engine::Scene& sc, engine::GameObject* parent) {
      return BuildTile(sc, parent);
    };
    mc->startFrame = s.CreateObject("StartFrame");
    mc->guideFrame = s.CreateObject("GuideFrame");
    mc->shopFrame = s.CreateObject("ShopFrame");
    mc->gameTitle = s.CreateObject("GameTitle");
    mc->splash = s.CreateObject("Splash");
    mc->_fireRocket = s.CreateObject("FireRocket");
    mc->_challengeComplited = s.CreateObject("ChallengeComplited");
    // The rocket without a body of its own (no fatal hits unless a test calls
    // one) and the parked shield.
    mc->player = s.CreateObject("Player")->AddComponent<MyPlayer>();
    mc->player->transform().SetPosition({0, -4.4f});
    engine::GameObject* shieldParent = s.CreateObject("ShieldParent");
    engine::GameObject* shield = s.CreateObject("Shield", shieldParent);
    shield->SetTag("Protection");
    shield->transform().SetLocalPosition({0, -4.2f});
    auto* shieldBody = shield->AddComponent<engine::Rigidbody2D>();
    shieldBody->SetBodyType(engine::RigidbodyType2D::kKinematic);
    shieldBody->SetGravityScale(0);
    shield->AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
    mc->protection = shield->AddComponent<Protection>();

    engine::GameObject* hud = Ui(s, "ClassicHud", screen);
    classic = hud->AddComponent<ClassicController>();
    classic->gameOverTitle = s.CreateObject("GameOverTitle", hud);
    classic->scoreObj = s.CreateObject("Score", hud);
    classic->levelObj = s.CreateObject("LevelObj", hud);
    classic->star = s.CreateObject("Star", hud);
    classic->pause = s.CreateObject("Pause", hud);
    classic->bestScore = s.CreateObject("Best", hud);
    classic->scoreText = Label(s, "ScoreText", hud);
    classic->levelText = Label(s, "LevelText", hud);
    classic->gameOverScoreText = Label(s, "GameOverScore", hud);
    classic->bestScoreText = Label(s, "BestText", hud);
    mc->classicController = classic;

    engine::GameObject* ch = Ui(s, "ChallengeScreens", screen);
    challenge = ch->AddComponent<ChallengeController>();
    challenge->challengeGuide = s.CreateObject("ChallengeGuide", ch);
    challenge->homeBtn = s.CreateObject("HomeBtn", ch);
    challenge->levelProgress = s.CreateObject("LevelProgress", ch);
    challenge->levelCompleteFrame = s.CreateObject("LevelComplete", ch);
    challenge->star = s.CreateObject("ChallengeStar", ch);
    challenge->pause = s.CreateObject("ChallengePause", ch);
    challenge->progressMask = Ui(s, "ProgressMask", ch)->AddComponent<engine::Image>();
    challenge->currLevelChallengeText = Label(s, "CurrLevel", ch);
    challenge->nextLevelChallengeText = Label(s, "NextLevel", ch);
    challenge->status = Ui(s, "Status", ch)->AddComponent<engine::Image>();
    challenge->background = Ui(s, "ResultBg", ch)->AddComponent<engine::Image>();
    challenge->completedSprite = Picture("completed");
    challenge->failedSprite = Picture("failed");
    challenge->completedSpriteBG = Picture("completed bg");
    challenge->failedSpriteBG = Picture("failed bg");
    challenge->nextBtn = Ui(s, "Next", ch)->AddComponent<engine::Button>();
    challenge->replayBtn = Ui(s, "Replay", ch)->AddComponent<engine::Button>();
    challenge->_challengeComplited = mc->_challengeComplited;
    mc->challengeController = challenge;

    engine::GameObject* done = mc->_challengeComplited;
    allCompleted = done->AddComponent<ChallengeAllCompleted>();
    allCompleted->_challengeComplited = done;
    allCompleted->_complited = s.CreateObject("Complited", done);
    allCompleted->_newChallenge = s.CreateObject("NewChallenge", done);
    allCompleted->_startFrame = mc->startFrame;
    allCompleted->_wireworksImage = Ui(s, "Fireworks", done)->AddComponent<engine::Image>();
    for (int i = 0; i < 3; ++i) {
      allCompleted->_wireworksSprite.push_back(Picture("firework " + std::to_string(i)));
    }
    allCompleted->_home = Ui(s, "Home", done)->AddComponent<engine::Button>();
    done->SetActive(false);

    ASSERT_TRUE(mc->LoadAllObstacles());
  }

  /// Runs frames of 1/60 s, moving the wall clock with them.
  void Frames(int n) {
    engine::RunHeadlessFrames(*engine_, n, [this](int) {
      wall.Advance(engine::kHeadlessFrameSeconds);
      Observe();
    });
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  /// Runs frames until `done` answers true; fails after `maxSeconds`.
  template <typename Pred>
  bool RunUntil(Pred done, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  /// Remembers every group root placed under the obstacle region, in order.
  void Observe() {
    for (engine::Transform* t : mc->spawnRegion->children()) {
      engine::GameObject& o = t->gameObject();
      if (o.name().rfind("Group ", 0) != 0) continue;
      const uint64_t key = (uint64_t{o.id().index} << 32) | o.id().generation;
      if (seenGroups_.insert(key).second) spawnedGroups.push_back(o.name());
    }
  }
  /// The group roots (not the obstacles that left them) still in the region.
  std::vector<std::string> GroupsUnderRegion() const {
    std::vector<std::string> names;
    for (engine::Transform* t : mc->spawnRegion->children()) {
      const engine::GameObject& o = t->gameObject();
      if (!o.destroyPending() && o.name().rfind("Group ", 0) == 0) names.push_back(o.name());
    }
    return names;
  }
  /// Everything placed in the region and not yet going.
  size_t PlacedCount() const {
    size_t n = 0;
    for (engine::Transform* t : mc->spawnRegion->children()) {
      if (!t->gameObject().destroyPending()) ++n;
    }
    return n;
  }

  engine::Scene& scene() { return *engine_->scenes.activeScene(); }
  float TileY(int i) const { return mc->backs[static_cast<size_t>(i)]->anchoredY(); }
  float FillWidth() const {
    return challenge->progressMask->gameObject().GetComponent<engine::RectTransform>()->sizeDelta.x;
  }

  testing_support::TempDir dir_{"gameflow"};
  std::unique_ptr<platform::SettingsStore> store_;
  engine::ManualClock wall{1'000'000.0};
  engine::PhysicsWorld physics;  // outlives the engine and its scene
  std::unique_ptr<engine::Engine> engine_;
  MainController* mc = nullptr;
  ClassicController* classic = nullptr;
  ChallengeController* challenge = nullptr;
  ChallengeAllCompleted* allCompleted = nullptr;
  std::vector<std::string> spawnedGroups;
  std::set<uint64_t> seenGroups_;
};

}  // namespace flow_test
