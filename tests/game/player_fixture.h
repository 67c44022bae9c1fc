#pragma once
// The rocket and the shield in a small Main scene, run through the engine's
// own frame loop: physics stepping, the input system fed with injected
// pointer events, the silent audio device recording every effect, the game
// controller, and settings in an SQLite file on disk.
//
// Geometry as in the game: the canvas fills a 540 x 960 window (half scale),
// the drag area covers the whole canvas, the rocket sits at (0, -4.4) and the
// shield (radius 0.5) parks at local (0, -4.2) under a parent at the origin,
// so the drag box is 4.9 x 9.1 either side of the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/rope.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animator.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/viewport.h"
#include "engine/scene.h"
#include "framework/audio/sound.h"
#include "framework/prefs/cprefs.h"
#include "framework/utils/cutils.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "platform/settings/settings_store.h"
#include "platform/test_support.h"
#include "player/fire_rocket_controller.h"
#include "player/my_player.h"
#include "player/protection.h"
#include "player/protection_controller.h"
#include "player/ruby.h"
#include "screens/challenge_controller.h"

namespace player_test {

using State = MainController::GameState;

inline std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
  return engine::Sprite::FromPixels(name, 2, 2, std::vector<uint8_t>(16, 255));
}

inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
  auto load = engine::AudioClip::FromPcm(std::vector<int16_t>(441, 0),
                                         engine::AudioClip::kSampleRate, 1, name);
  EXPECT_TRUE(load.ok()) << load.error;
  return load.clip;
}

/// Counts the solid contacts with obstacles its object receives, by frame.
class HitRecorder : public engine::Behaviour {
 public:
  std::vector<int64_t> obstacleContactFrames;
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (c.gameObject && c.gameObject->CompareTag("Obstacle")) {
      obstacleContactFrames.push_back(time().frameCount);
    }
  }
};

class PlayerWorld : public ::testing::Test {
 protected:
  static constexpr float kShieldRadius = 0.5f;
  static constexpr float kRocketRadius = 0.6f;
  static constexpr engine::Vec2 kRocketPosition{0.0f, -4.4f};

  PlayerWorld() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    store_ = platform::SettingsStore::Open(dir_.File("settings.db"));
    CPrefs::Bind(store_.get());
    engine::EngineOptions options;
    options.wallClock = &wall;
    engine_ = std::make_unique<engine::Engine>(options);
    CUtils::Bind(engine_.get(), nullptr);
    engine::AudioDeviceOptions audioOptions = engine::AudioDeviceOptions::Silent();
    audioOptions.record = true;
    audio_ = std::make_unique<engine::AudioDevice>(*engine_, audioOptions);
    engine_->AddSystem(&physics);
    input_ = std::make_unique<engine::InputSystem>(*engine_);
    input_->SetViewport(engine::Viewport::Fit(540, 960));
    engine_->AddSystem(input_.get());
    MainController::gameState = MainController::lastState = State::START;
    Vantorel::Utils::SetGameMode(Vantorel::Utils::CLASSIC_MODE);

    engine_->scenes.Register("Main", [this](engine::Scene& s) { Build(s); });
    engine_->scenes.LoadScene(0);
    Frames(1);  // everything has started
    audio_->ClearRecordedEvents();
  }

  ~PlayerWorld() override {
    engine_->scenes.UnloadActive();
    engine_->RemoveSystem(input_.get());
    input_.reset();
    audio_.reset();
    engine_.reset();
    CUtils::Bind(nullptr, nullptr);
    CPrefs::Bind(nullptr);
    MainController::gameState = MainController::lastState = State::START;
  }

  void Build(engine::Scene& s) {
    engine::GameObject* effects = s.CreateObject("Effects");
    auto* source = effects->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    sound = effects->AddComponent<Sound>();
    sound->audioSource = source;
    sound->buttonClips = {Clip("click")};
    sound->buttonStartClips = {Clip("start")};
    for (const char* n : {"failed", "complete", "break", "die", "collision", "stars", "hit"}) {
      sound->otherClips.push_back(Clip(n));
    }

    // The rocket: a weightless dynamic body pinned where it stands.
    rocket = s.CreateObject("Rocket");
    rocket->SetTag("Player");
    rocket->transform().SetPosition(kRocketPosition);
    rocketBody = rocket->AddComponent<engine::Rigidbody2D>();
    rocketBody->SetGravityScale(0);
    rocketBody->SetFixedRotation(true);
    rocketCollider = rocket->AddComponent<engine::CircleCollider2D>();
    rocketCollider->SetRadius(kRocketRadius);
    rocket->AddComponent<engine::HingeJoint2D>();  // pinned to its place in the world
    rocketAnimator = rocket->AddComponent<engine::Animator>();
    hits = rocket->AddComponent<HitRecorder>();

    engine::GameObject* iconObject = s.CreateObject("Icon", rocket);
    iconObject->transform().SetLocalPosition({0, 0.3f});
    icon = iconObject->AddComponent<engine::SpriteRenderer>();

    ropePart = s.CreateObject("RocketPart");
    ropePart->transform().SetPosition({0, kRocketPosition.y - 1.5f});
    auto* partBody = ropePart->AddComponent<engine::Rigidbody2D>();
    partBody->SetBodyType(engine::RigidbodyType2D::kKinematic);

    ropeObject = s.CreateObject("Rope");
    rope = ropeObject->AddComponent<engine::Rope>();
    rope->SetEnds(rocketBody, {0, 0}, partBody, {0, 0});
    rope->segmentGravityScale = 0;
    rope->rendererEnabled = false;

    fire = s.CreateObject("FireRocket");
    fire->AddComponent<engine::SpriteRenderer>();
    flame = fire->AddComponent<FireRocketController>();
    fire->SetActive(false);

    player = rocket->AddComponent<MyPlayer>();
    player->icon = icon;
    player->rope = ropeObject;
    player->ropedistanse = &rope->distanceConstraints;
    player->rocket = ropePart;
    for (int i = 0; i < 5; ++i) player->iconSprites.push_back(Picture("icon " + std::to_string(i)));
    player->playerIconPrefab = [](engine::Scene& sc, engine::GameObject* parent) {
      engine::GameObject* loose = sc.CreateObject("PlayerIcon", parent);
      loose->AddComponent<engine::SpriteRenderer>();
      return loose;
    };

    // The shield under its parent at the origin.
    engine::GameObject* shieldParent = s.CreateObject("ShieldParent");
    shield = s.CreateObject("Shield", shieldParent);
    shield->SetTag("Protection");
    shield->transform().SetLocalPosition({0, -4.2f});
    auto* shieldBody = shield->AddComponent<engine::Rigidbody2D>();
    shieldBody->SetGravityScale(0);
    auto* shieldCollider = shield->AddComponent<engine::CircleCollider2D>();
    shieldCollider->SetRadius(kShieldRadius);
    shieldCollider->SetEnabled(false);
    protection = shield->AddComponent<Protection>();
    protection->player = iconObject;
    protection->fireRocket = fire;
    protection->rope = ropeObject;
    protection->vibrate = [this] { ++vibrations; };

    // The drag area: the whole canvas.
    engine::GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->StretchToParent();
    engine::GameObject* area = s.CreateObject("DragArea", canvas);
    area->AddComponent<engine::RectTransform>()->StretchToParent();
    area->AddComponent<engine::Graphic>();
    controller = area->AddComponent<ProtectionController>();
    controller->protection = protection;
    controller->speed = 10;

    engine::GameObject* challengeScreen = s.CreateObject("ChallengeScreen");
    challenge = challengeScreen->AddComponent<ChallengeController>();
    challenge->pause = s.CreateObject("ChallengePause", challengeScreen);
    challenge->pause->SetActive(false);

    mc = s.CreateObject("MainController")->AddComponent<MainController>();
    mc->player = player;
    mc->protection = protection;
    mc->_fireRocket = fire;
  }

  engine::Scene& scene() { return *engine_->scenes.activeScene(); }
  engine::Engine& engine() { return *engine_; }

  /// Runs frames of 1/60 s, moving the wall clock with them.
  void Frames(int n) {
    engine::RunHeadlessFrames(*engine_, n,
                              [this](int) { wall.Advance(engine::kHeadlessFrameSeconds); });
  }
  /// Runs frames until the physics has taken at least `steps` more steps.
  void Steps(int steps) {
    const double until = engine_->time.time + steps * engine::Time::kFixedDeltaTime - 1e-6;
    while (engine_->time.time < until) Frames(1);
  }

  void Play() { MainController::gameState = State::PLAYING; }

  /// The shield in place and solid, as after its rise.
  void ShieldInPlace(engine::Vec2 at = {0, 0}) {
    shield->transform().SetPosition(at);
    protection->collider->SetEnabled(true);
    protection->RemoveVelocity();
    Steps(1);
  }

  // Pointer input at world points, through the window's pixels.
  engine::Vec2 Px(engine::Vec2 world) const { return input_->viewport().WorldToScreen(world); }
  void Press(engine::Vec2 world) {
    input_->InjectPointerDown(Px(world));
    finger_ = world;
  }
  void MoveTo(engine::Vec2 world) {
    input_->InjectPointerMove(Px(world));
    finger_ = world;
  }
  void Release(engine::Vec2 world) { input_->InjectPointerUp(Px(world)); }
  /// Moves the finger to `world` in short hops, one physics step each, the
  /// way a finger crosses the screen over several frames. (A single step
  /// carries a body at most two units.)
  void GlideTo(engine::Vec2 world, float hop = 0.5f) {
    const engine::Vec2 from = finger_;
    const int hops = std::max(1, static_cast<int>(std::ceil(engine::Distance(from, world) / hop)));
    for (int i = 1; i <= hops; ++i) {
      MoveTo(from + (world - from) * (static_cast<float>(i) / static_cast<float>(hops)));
      Steps(1);
    }
    Steps(1);
  }
  /// Presses at `from` and moves just far enough for the drag to begin there;
  /// the drag's anchor is `from` + (0, 0.1).
  engine::Vec2 BeginDrag(engine::Vec2 from) {
    Press(from);
    Frames(1);
    const engine::Vec2 anchor{from.x, from.y + 0.1f};
    MoveTo(anchor);
    Frames(1);
    return anchor;
  }

  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& e : audio_->recordedEvents()) {
      if (e.kind == engine::AudioEventKind::kPlay ||
          e.kind == engine::AudioEventKind::kPlayOneShot) {
        out.push_back(e.clipName);
      }
    }
    return out;
  }
  int TimesPlayed(const std::string& clip) const {
    int n = 0;
    for (const auto& p : Played()) n += p == clip;
    return n;
  }
  std::vector<engine::GameObject*> LooseIcons() const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : engine_->scenes.activeScene()->roots()) {
      if (o->name() == "PlayerIcon" && !o->destroyPending()) out.push_back(o);
    }
    return out;
  }

  /// A box tagged `tag` at `pos` moving at `velocity`, weightless.
  engine::Rigidbody2D* Box(const char* tag, engine::Vec2 pos, engine::Vec2 velocity,
                           engine::Vec2 size = {1, 1}) {
    engine::GameObject* o = scene().CreateObject(std::string("box ") + tag);
    o->SetTag(tag);
    o->transform().SetPosition(pos);
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity(velocity);
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return rb;
  }

  testing_support::TempDir dir_{"player"};
  std::unique_ptr<platform::SettingsStore> store_;
  engine::ManualClock wall{1'000'000.0};
  engine::PhysicsWorld physics;  // outlives the engine and its scene
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::AudioDevice> audio_;
  std::unique_ptr<engine::InputSystem> input_;

  Sound* sound = nullptr;
  engine::GameObject* rocket = nullptr;
  engine::Rigidbody2D* rocketBody = nullptr;
  engine::CircleCollider2D* rocketCollider = nullptr;
  engine::Animator* rocketAnimator = nullptr;
  HitRecorder* hits = nullptr;
  engine::SpriteRenderer* icon = nullptr;
  engine::GameObject* ropePart = nullptr;
  engine::GameObject* ropeObject = nullptr;
  engine::Rope* rope = nullptr;
  engine::GameObject* fire = nullptr;
  FireRocketController* flame = nullptr;
  MyPlayer* player = nullptr;
  engine::GameObject* shield = nullptr;
  Protection* protection = nullptr;
  ProtectionController* controller = nullptr;
  ChallengeController* challenge = nullptr;
  MainController* mc = nullptr;
  int vibrations = 0;

 private:
  engine::Vec2 finger_;
};

}  // namespace player_test
