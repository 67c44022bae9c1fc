// The shield and the drag area that moves it. The shield is a weightless
// dynamic body at scale 1 (its picture is a scaled child), parked in the
// rocket under a parent at the origin until a run starts; the drag area
// covers the whole canvas, whose centre is the world origin.
#include "engine/game_object.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/rect_transform.h"
#include "engine/render/graphic.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "platform/vibration/vibrator.h"
#include "player/protection.h"
#include "player/protection_controller.h"
#include "scenes/main/follow_body.h"
#include "scenes/main/main_build.h"
#include "scenes/services.h"

namespace scenes::main_scene {

namespace {

constexpr float kShieldRadius = 0.75f;
constexpr engine::Vec2 kParkedPosition{0.0f, -4.2f};
/// The bubble picture has a soft glow beyond the round edge.
constexpr float kBubbleOverEdge = 1.08f;
constexpr int kTiltSpeed = 10;

}  // namespace

void BuildShield(Build& b) {
  engine::GameObject* parent = b.scene.CreateObject("ShieldParent");
  engine::GameObject* shield = b.scene.CreateObject("Shield", parent);
  shield->SetTag("Protection");
  shield->transform().SetLocalPosition(kParkedPosition);
  auto* body = shield->AddComponent<engine::Rigidbody2D>();
  // Parked it does not move; the start of a run makes it dynamic.
  body->SetBodyType(engine::RigidbodyType2D::kKinematic);
  body->SetGravityScale(0);
  auto* collider = shield->AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(kShieldRadius);
  collider->SetEnabled(false);

  engine::GameObject* bubble = b.scene.CreateObject("Bubble", shield);
  auto* bubbleRenderer = bubble->AddComponent<engine::SpriteRenderer>();
  bubbleRenderer->sprite = b.Sprite("shield");
  bubbleRenderer->sortingOrder = kShieldLayer;
  if (bubbleRenderer->sprite) {
    const float scale = kShieldRadius * 2 * kBubbleOverEdge / bubbleRenderer->sprite->worldSize().x;
    bubble->transform().SetLocalScale({scale, scale});
  }

  auto* protection = shield->AddComponent<Protection>();
  protection->player = b.icon;
  protection->fireRocket = b.flame;
  protection->rope = b.rope;
  platform::Vibrator* vibrator = &b.services.vibrator();
  protection->vibrate = [vibrator] { vibrator->Vibrate(); };
  b.mc->protection = protection;
  b.refs.protection = protection;
  if (b.ropeEnd) b.ropeEnd->GetComponent<FollowBody>()->target = &shield->transform();

  // First on the canvas, so every control drawn later is hit before it.
  engine::GameObject* area = b.ui.Fill(b.canvas, "DragArea");
  area->AddComponent<engine::Graphic>();
  auto* controller = area->AddComponent<ProtectionController>();
  controller->protection = protection;
  controller->speed = kTiltSpeed;
  b.refs.dragArea = controller;
}

}  // namespace scenes::main_scene
