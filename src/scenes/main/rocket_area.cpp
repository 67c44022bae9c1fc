// The rocket: a weightless dynamic body pinned where it stands (so riding
// obstacles, kinematic or not, touch it), carrying its picture, the chosen
// character in its porthole and the flame; the rope from its nose to the
// shield; the loose character left when it breaks.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/rope.h"
#include "engine/render/animation/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "player/fire_rocket_controller.h"
#include "player/my_player.h"
#include "scenes/main/follow_body.h"
#include "scenes/main/icon_at_home.h"
#include "scenes/main/main_build.h"
#include "scenes/main/rope_line.h"

namespace scenes::main_scene {

namespace {

constexpr engine::Vec2 kRocketPosition{0.0f, -4.4f};
/// The rocket picture's scale; its porthole is then centred 0.09 above the
/// picture's centre.
constexpr float kRocketScale = 0.9f;
constexpr float kPortholeOffset = 0.09f;
/// The rocket's outline as its picture draws it, in its own units: the
/// hull's nose cone and body, the fins and the nozzle, given in the picture's
/// pixels (200 x 340, 100 a unit at kRocketScale, centred kPortholeOffset
/// below the rocket's origin). A hit counts when the pictures touch: the
/// circle round the porthole the rocket had reached only half-way up the nose.
const std::vector<std::vector<engine::Vec2>>& RocketOutline() {
  static const std::vector<std::vector<engine::Vec2>> parts = [] {
    const std::vector<std::vector<engine::Vec2>> pixels = {
        // The hull in four bands, nose cone first, each as many corners as
        // a collider takes.
        {{100, 14},
         {114.6f, 20},
         {123.5f, 30},
         {129.6f, 40},
         {70.4f, 40},
         {76.5f, 30},
         {85.4f, 20}},
        {{129.6f, 40},
         {138.2f, 60},
         {146.8f, 90},
         {151.6f, 115},
         {48.4f, 115},
         {53.2f, 90},
         {61.8f, 60},
         {70.4f, 40}},
        {{151.6f, 115},
         {154.9f, 140},
         {157.2f, 170},
         {158, 200},
         {42, 200},
         {42.8f, 170},
         {45.1f, 140},
         {48.4f, 115}},
        {{158, 200}, {144.8f, 294}, {55.2f, 294}, {42, 200}},
        // Fins (their outer corners rounded) and nozzle.
        {{146, 196}, {189, 273}, {185, 314}, {150, 292}},
        {{54, 196}, {50, 292}, {15, 314}, {11, 273}},
        {{74, 284}, {126, 284}, {136, 322}, {64, 322}},
    };
    constexpr float kUnitsPerPixel = kRocketScale / 100.0f;
    std::vector<std::vector<engine::Vec2>> out;
    for (const auto& part : pixels) {
      std::vector<engine::Vec2>& units = out.emplace_back();
      for (engine::Vec2 p : part) {
        units.push_back(
            {(p.x - 100.0f) * kUnitsPerPixel, (170.0f - p.y) * kUnitsPerPixel - kPortholeOffset});
      }
    }
    return out;
  }();
  return parts;
}
constexpr float kRocketMass = 50.0f;
/// The character pictures as the rocket and the loose icon show them.
constexpr float kCharacterDiameter = 1.2f;
constexpr float kIconScale = 0.72f;
constexpr engine::Vec2 kNose{0.0f, 1.15f};
constexpr engine::Vec2 kFlamePosition{0.0f, -2.15f};
constexpr float kFlameScale = 0.8f;
constexpr int kCharacters = 5;
constexpr int kFlameFrames = 6;
/// The rope is slack at every length: its links times the stretching scale
/// (three per whole unit of distance) always exceed the distance itself.
constexpr float kRopeLinkLength = 0.04f;
constexpr int kRopeSegments = 8;
constexpr float kLooseIconLifetime = 3.0f;
constexpr const char* kHitEvent = "CollideWithObstacle";

/// The character pictures, sized for the porthole and the loose icon.
std::vector<std::shared_ptr<engine::Sprite>> CharacterIcons(Build& b) {
  std::vector<std::shared_ptr<engine::Sprite>> icons;
  for (int i = 0; i < kCharacters; ++i) {
    const std::string source = "character/" + std::to_string(i);
    auto picture = b.ui.sprites.Get(source);
    if (!picture) continue;
    const engine::PixelRect r = picture->region();
    icons.push_back(b.ui.sprites.AddRegion(source + "/icon", source, {0, 0, r.width, r.height},
                                           static_cast<float>(r.width) / kCharacterDiameter));
  }
  return icons;
}

/// "Idle"; "Break" blows the rocket picture away and brings it back once the
/// run has been reset.
engine::ControllerPtr BreakController() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Break";
  clip->curves.push_back(
      {"Body", engine::AnimatedProperty::kColorA, {{{0, 1}, {0.3f, 0}, {1.4f, 0}, {1.8f, 1}}}});
  // The flame dies with the rocket; the reset hides it before it comes back.
  clip->curves.push_back({"FireRocket",
                          engine::AnimatedProperty::kColorA,
                          {{{0, 1}, {0.15f, 0}, {1.7f, 0}, {1.8f, 1}}}});
  for (auto axis : {engine::AnimatedProperty::kScaleX, engine::AnimatedProperty::kScaleY}) {
    clip->curves.push_back({"Body",
                            axis,
                            {{{0, kRocketScale, engine::Ease::kEaseOut},
                              {0.3f, kRocketScale * 1.4f},
                              {1.4f, kRocketScale * 0.6f, engine::Ease::kEaseOut},
                              {1.8f, kRocketScale}}}});
  }
  // The moment of the hit: the screen flashes and the obstacles slow down.
  clip->events.push_back({0.01f, kHitEvent});
  auto c = std::make_shared<engine::AnimatorController>();
  c->states = {{"Idle", nullptr, 1}, {"Break", clip, 1}};
  c->defaultState = "Idle";
  c->transitions = {{"", "Break", {engine::AnimatorCondition::Trigger("Break")}, {}},
                    {"Break", "Idle", {}, 1.0f}};
  return c;
}

engine::Template LooseIconTemplate() {
  return [](engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject* loose = scene.CreateObject("PlayerIcon", parent);
    loose->AddComponent<engine::SpriteRenderer>()->sortingOrder = kLooseIconLayer;
    // It pops out of the wreck and tumbles down out of the screen.
    auto* body = loose->AddComponent<engine::Rigidbody2D>();
    engine::Random& random = scene.engine().random;
    body->SetVelocity({random.Range(-2.0f, 2.0f), 6.0f});
    body->SetAngularVelocity(random.Range(-240.0f, 240.0f));
    scene.Destroy(loose, kLooseIconLifetime);
    return loose;
  };
}

}  // namespace

void BuildRocket(Build& b) {
  engine::GameObject* rocket = b.scene.CreateObject("Rocket");
  rocket->SetTag("Player");
  rocket->transform().SetPosition(kRocketPosition);
  auto* body = rocket->AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetFixedRotation(true);
  // Heavy, so the obstacles that hit it barely move it against its pin.
  body->SetMass(kRocketMass);
  for (const std::vector<engine::Vec2>& part : RocketOutline()) {
    rocket->AddComponent<engine::PolygonCollider2D>()->SetPoints(part);
  }
  // Pinned to its own place in the world, whatever has pushed it meanwhile.
  auto* pin = rocket->AddComponent<engine::HingeJoint2D>();
  pin->SetAutoConfigureConnectedAnchor(false);
  pin->SetConnectedAnchor(kRocketPosition);
  auto* animator = rocket->AddComponent<engine::Animator>();
  animator->controller = BreakController();
  animator->AddEventListener(kHitEvent, [mc = b.mc] { mc->CollideWithObstacle(); });

  engine::GameObject* picture = b.scene.CreateObject("Body", rocket);
  picture->transform().SetLocalPosition({0, -kPortholeOffset});
  picture->transform().SetLocalScale({kRocketScale, kRocketScale});
  auto* pictureRenderer = picture->AddComponent<engine::SpriteRenderer>();
  pictureRenderer->sprite = b.Sprite("rocket/body");
  pictureRenderer->sortingOrder = kRocketLayer;

  engine::GameObject* icon = b.scene.CreateObject("Icon", rocket);
  icon->transform().SetLocalScale({kIconScale, kIconScale});
  auto* iconRenderer = icon->AddComponent<engine::SpriteRenderer>();
  iconRenderer->sortingOrder = kRocketIconLayer;
  icon->SetActive(false);  // shown when a run starts, and at home
  b.icon = icon;
  rocket->AddComponent<IconAtHome>()->icon = icon;

  engine::GameObject* flame = b.scene.CreateObject("FireRocket", rocket);
  flame->transform().SetLocalPosition(kFlamePosition);
  flame->transform().SetLocalScale({kFlameScale, kFlameScale});
  flame->AddComponent<engine::SpriteRenderer>()->sortingOrder = kFlameLayer;
  auto* fire = flame->AddComponent<FireRocketController>();
  fire->sprites = b.Sprites("rocket/flame/", kFlameFrames);
  flame->SetActive(false);
  b.flame = flame;
  b.mc->_fireRocket = flame;

  // Both ends of the rope are kinematic points riding on the rocket's nose
  // and on the shield (the shield area sets that target): the rope hangs
  // between them and pulls on neither, whatever length it is given.
  engine::GameObject* nose = b.scene.CreateObject("Nose", rocket);
  nose->transform().SetLocalPosition(kNose);
  engine::GameObject* ropeStart = b.scene.CreateObject("RopeStart");
  ropeStart->transform().SetPosition(kRocketPosition + kNose);
  auto* startBody = ropeStart->AddComponent<engine::Rigidbody2D>();
  startBody->SetBodyType(engine::RigidbodyType2D::kKinematic);
  ropeStart->AddComponent<FollowBody>()->target = &nose->transform();

  engine::GameObject* ropeEnd = b.scene.CreateObject("RopeEnd");
  ropeEnd->transform().SetPosition({0, kRocketPosition.y + 0.2f});
  auto* endBody = ropeEnd->AddComponent<engine::Rigidbody2D>();
  endBody->SetBodyType(engine::RigidbodyType2D::kKinematic);
  ropeEnd->AddComponent<FollowBody>();
  b.ropeEnd = ropeEnd;

  engine::GameObject* ropeObject = b.scene.CreateObject("Rope");
  auto* rope = ropeObject->AddComponent<engine::Rope>();
  rope->SetEnds(startBody, {0, 0}, endBody, {0, 0});
  rope->segmentCount = kRopeSegments;
  rope->linkLength = kRopeLinkLength;
  rope->segmentGravityScale = 0.6f;
  rope->rendererEnabled = false;
  auto* line = ropeObject->AddComponent<engine::LineRenderer>();
  line->width = 0.07f;
  line->color = engine::Color::Hex(0xe9d7a8);
  line->sortingOrder = kRopeLayer;
  line->SetEnabled(false);
  ropeObject->AddComponent<RopeLine>();
  b.rope = ropeObject;

  auto* player = rocket->AddComponent<MyPlayer>();
  player->icon = iconRenderer;
  player->rope = ropeObject;
  player->ropedistanse = &rope->distanceConstraints;
  player->rocket = ropeEnd;
  player->iconSprites = CharacterIcons(b);
  player->playerIconPrefab = LooseIconTemplate();
  b.mc->player = player;
  b.refs.player = player;
}

}  // namespace scenes::main_scene
