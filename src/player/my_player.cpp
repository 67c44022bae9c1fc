/*
 * Each frame of a run, Update turns the distance to `rocket` into the rope's stretching scale. An
 * obstacle hit during play straightens the shield, hands over to the main controller for the
 * continue offer and slackens the rope, but does not break the rocket. GameOver is a separate
 * entry that runs the break sequence and reports the end of the game through SpawnIcon. The stored
 * player type picks the picture for both the attached icon and the loose one, through
 * CurrentIconSprite.
 */
#include "player/my_player.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rope.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "framework/audio/sound.h"
#include "framework/core/timer.h"
#include "framework/utils/cutils.h"
#include "game/main_controller.h"
#include "player/protection_controller.h"

namespace {

constexpr float kRopeScalePerUnit = 3.0f;
constexpr float kEffectVolume = 1.0f;
constexpr float kDieEffectDelay = 0.5f;
constexpr float kLooseIconScale = 0.7f;
constexpr const char* kBreakTrigger = "Break";

// One task for every rocket: it looks the sound up when it runs, so it never
// holds on to a Sound that has gone with its scene.
const Timer::Task& DieEffectTask() {
  static const Timer::Task task = [] {
    if (Sound::instance) Sound::instance->Play(Sound::Others::Die, kEffectVolume);
  };
  return task;
}

}  // namespace

// A distance of 2.9 truncates to 2 and gives 6, 3.0 gives 9, and anything below one unit gives 0.
float MyPlayer::RopeScaleForDistance(float distance) {
  // Whole units first, then three per unit: the rope lengthens in steps.
  return kRopeScalePerUnit * std::trunc(distance);
}

void MyPlayer::Awake() {
  animator_ = gameObject().GetComponent<engine::Animator>();
  UpdateSprite();
}

void MyPlayer::UpdateSprite() {
  if (icon) icon->sprite = CurrentIconSprite();
}

std::shared_ptr<engine::Sprite> MyPlayer::CurrentIconSprite() const {
  if (iconSprites.empty()) {
    engine::Log::Error("MyPlayer: no icon sprites set");
    return nullptr;
  }
  // The range check runs on the signed value, so a negative type is caught before the cast to
  // size_t. With four icons, a stored type of 4 or -1 shows icon 0.
  int type = CUtils::GetPlayerType();
  if (type < 0 || type >= static_cast<int>(iconSprites.size())) {
    engine::Log::Error("MyPlayer: stored player type {} has no icon; showing type 0", type);
    type = 0;
  }
  return iconSprites[static_cast<size_t>(type)];
}

void MyPlayer::Update() {
  if (!MainController::IsPlaying() || !rocket) return;
  const float d = engine::Distance(transform().position(), rocket->transform().position());
  SetRopeScale(RopeScaleForDistance(d));
}

void MyPlayer::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Obstacle")) return;
  // The controller leaves PLAYING on the first hit, so a run counts one hit.
  if (!MainController::IsPlaying()) return;
  if (Sound::instance) Sound::instance->CollisionCharacter(Sound::Others::CollisionCharacter);
  if (ProtectionController::Instance) ProtectionController::Instance->StartRotate();
  if (MainController::instance) {
    MainController::instance->CheckAndShowContinue();
  } else {
    engine::Log::Error("MyPlayer: fatal hit with no game controller");
  }
  // Comes after the controller has been told: once play has stopped, Update returns early and no
  // longer overwrites this zero with a distance-based scale.
  SetRopeScale(0.0f);
}

void MyPlayer::GameOver() {
  if (icon) icon->gameObject().SetActive(false);
  SetRopeScale(0.0f);
  SetRopeVisible(false);
  // Obstacles pass through the wreck and it reports no more solid contacts.
  SetSolid(false);
  if (animator_) animator_->SetTrigger(kBreakTrigger);
  if (Sound::instance) Sound::instance->Play(Sound::Others::Break, kEffectVolume);
  Timer::Schedule(this, kDieEffectDelay, DieEffectTask());
  SpawnIcon();
}

// Takes its position from the attached icon, whose object GameOver has already deactivated but not
// destroyed.
void MyPlayer::SpawnIcon() {
  if (playerIconPrefab) {
    engine::GameObject* loose = scene().Instantiate(playerIconPrefab, nullptr);
    if (loose) {
      if (icon) loose->transform().SetPosition(icon->transform().position());
      if (auto* renderer = loose->GetComponent<engine::SpriteRenderer>()) {
        renderer->sprite = CurrentIconSprite();
      }
      loose->transform().SetLocalScale({kLooseIconScale, kLooseIconScale});
    }
  } else {
    engine::Log::Error("MyPlayer: no loose icon template set");
  }
  // Outside the template check, so the game still ends when no loose icon could be made.
  if (MainController::instance) MainController::instance->GameOver(true);
}

// UpdateSprite changes only the picture, so the icon's object has to be activated separately after
// this.
void MyPlayer::Reset() {
  if (icon) icon->gameObject().SetActive(false);
  SetRopeVisible(false);
  SetSolid(true);
}

void MyPlayer::SetSolid(bool solid) {
  // Walks all behaviours because the outline may consist of several colliders of different shapes.
  for (const auto& b : gameObject().behaviours()) {
    if (auto* c = dynamic_cast<engine::Collider2D*>(b.get())) c->SetIsTrigger(!solid);
  }
}

void MyPlayer::SetRopeScale(float scale) {
  if (ropedistanse) ropedistanse->stretchingScale = scale;
}

void MyPlayer::SetRopeVisible(bool visible) {
  if (!rope) return;
  if (auto* r = rope->GetComponent<engine::Rope>()) r->rendererEnabled = visible;
}
