#include "app/bot/autoplay_bot.h"

#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "game/main_controller.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ads/rewarded_video_player.h"
#include "platform/ads/secondary_ads.h"
#include "player/protection.h"
#include "player/protection_controller.h"
#include "scenes/main/main_scene_refs.h"
#include "screens/pause_controller.h"

namespace app {

namespace {

/// How far the finger moves after the press to start a drag, in world units
/// (well past the input system's threshold at any window size).
constexpr float kDragStartDistance = 0.25f;
/// A press that has not turned into a drag after this many frames is lifted.
constexpr int kMaxPressFrames = 10;
/// Pixels kept clear of the screen's border when the finger moves.
constexpr float kScreenMargin = 2.0f;
// Where the shield waits while the continue-mode bot lets the rocket be hit.
constexpr engine::Vec2 kRestingShield{-4.0f, 3.0f};
/// Room kept between a press and a HUD button's edge, world units (a thumb's
/// touch is about 10 mm wide).
constexpr float kButtonClearance = 0.5f;

/// The world rectangle `object` takes on the canvas.
engine::Rect WorldRectOf(const engine::GameObject& object) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect) return {};
  const engine::Rect c = rect->WorldRect();
  const float k = 1.0f / engine::kCanvasUnitsPerWorldUnit;
  return {c.x * k, c.y * k, c.width * k, c.height * k};
}

bool Shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}

/// The human skill's own seed, made from the run's seed without drawing from
/// the game's generator: a replay, which has no bot, then takes the same draws
/// as the recorded run. SplitMix64's finaliser over the seed and a fixed salt.
uint64_t BotSeed(uint64_t runSeed) {
  uint64_t z = runSeed + 0x9e3779b97f4a7c15ULL * 0x626f74ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

AutoplayBot::AutoplayBot(engine::InputSystem& input, RefsProvider refs, BotOptions options)
    : input_(input), refs_(std::move(refs)), options_(options) {
  if (PlaysLikeAPerson(options_.skill)) {
    const HumanSkillOptions limits =
        options_.human.value_or(HumanSkillOptions::ForSkill(options_.skill));
    human_ = std::make_unique<HumanSkill>(limits);
    policy_.SetHorizon(limits.lookAheadSeconds);
    if (limits.plansForTheThumb) {
      // The finger's limits in world units: the world is as high as the screen.
      const float screen = engine::kCanvasHeight / engine::kCanvasUnitsPerWorldUnit;
      policy_.SetReach(limits.fingerScreensPerSecond * screen,
                       limits.fingerScreensPerSecondSquared * screen);
    }
  }
  if (options_.mode == BotMode::kShop) shop_ = std::make_unique<ShopErrands>(options_.wallet);
}

void AutoplayBot::OnSceneUnloading(engine::Engine&, engine::Scene&) {
  // The input system drops the gesture with the scene.
  finger_ = Finger::kUp;
  tapHeld_ = false;
}

engine::Vec2 AutoplayBot::ToScreen(engine::Vec2 world) const {
  return input_.viewport().WorldToScreen(world);
}

bool AutoplayBot::OnScreen(engine::Vec2 world) const {
  const engine::Vec2 px = ToScreen(world);
  const engine::Viewport& v = input_.viewport();
  return px.x >= kScreenMargin && px.y >= kScreenMargin &&
         px.x <= static_cast<float>(v.screenWidth) - kScreenMargin &&
         px.y <= static_cast<float>(v.screenHeight) - kScreenMargin;
}

void AutoplayBot::ReadHud(const scenes::MainSceneRefs& refs) {
  hudCover_.clear();
  hudButtons_.clear();
  for (const PauseController* pause : {refs.classicPause, refs.challengePause}) {
    if (!pause || !Shown(&pause->gameObject())) continue;
    // The pause toggle sits in the pause group, in the HUD's top row with
    // the score, the level and the balance.
    const engine::GameObject* group = pause->gameObject().parent();
    const engine::GameObject* top = group ? group->parent() : nullptr;
    if (!top) continue;
    for (const engine::Transform* child : top->transform().children()) {
      if (Shown(&child->gameObject())) hudCover_.push_back(WorldRectOf(child->gameObject()));
    }
  }
  for (const engine::Button* button :
       {refs.classicMenuButton, refs.challengeMenuButton,
        refs.classicPause ? refs.classicPause->button : nullptr,
        refs.challengePause ? refs.challengePause->button : nullptr}) {
    if (button && Shown(&button->gameObject())) {
      hudButtons_.push_back(WorldRectOf(button->gameObject()));
    }
  }
}

engine::Vec2 AutoplayBot::ClearOfButtons(engine::Vec2 at) const {
  for (bool moved = true; moved;) {
    moved = false;
    for (const engine::Rect& r : hudButtons_) {
      const engine::Rect wide{r.x - kButtonClearance, r.y - kButtonClearance,
                              r.width + 2 * kButtonClearance, r.height + 2 * kButtonClearance};
      if (wide.Contains(at)) {
        at.y = wide.y - 0.01f;
        moved = true;
      }
    }
  }
  return at;
}

void AutoplayBot::PollEvents(engine::Engine& engine) {
  ++frame_;
  now_ = engine.time.unscaledTime;
  dt_ = engine.time.unscaledDeltaTime;
  if (human_ && !human_->seeded()) human_->Seed(BotSeed(engine.random.seed()));
  const scenes::MainSceneRefs* refs = refs_ ? refs_() : nullptr;
  if (tapHeld_) {
    // Second half of a tap: the release at the same spot makes the click.
    input_.InjectPointerUp(tapAt_);
    tapHeld_ = false;
    return;
  }
  if (!refs) {
    if (finger_ != Finger::kUp) Lift();
    return;
  }
  if (shop_ && EndRunToShop(*refs)) return;
  const auto state = MainController::gameState;
  const bool drives =
      state == MainController::GameState::PLAYING || state == MainController::GameState::LOADED;
  // A reward resumes the run while its video is still up: the finger stays
  // off the video (a press there is a click on the advert) until it closes.
  if (drives && !VideoOnScreen(*refs) && refs->dragArea && refs->protection) {
    PlayFrame(*refs, now_);
    return;
  }
  if (finger_ != Finger::kUp) {
    Lift();
    return;
  }
  PressButtons(*refs);
}

void AutoplayBot::Lift() {
  input_.InjectPointerUp(ToScreen(fingerWorld_));
  finger_ = Finger::kUp;
  if (human_) human_->Lifted(now_);
}

void AutoplayBot::PlayFrame(const scenes::MainSceneRefs& refs, double now) {
  const bool playing = MainController::IsPlaying();
  const ProtectionController& drag = *refs.dragArea;
  ReadHud(refs);
  if (defendingSince_ < 0) defendingSince_ = now;
  const bool resting = options_.mode == BotMode::kContinue && playing &&
                       now - defendingSince_ > options_.defendSeconds;
  if (resting) {
    // Off to a corner, leaving the rocket to what comes down.
    target_ = kRestingShield;
  } else if (human_) {
    human_->See(refs, playing, now, hudCover_);
    const WorldView& seen = human_->Perceived();
    const engine::Vec2 wanted = policy_.Decide(seen, drag.limitSize);
    human_->Decided(policy_.threatKey(), now);
    target_ = human_->Aim(wanted, now);
  } else {
    view_.Read(refs, playing);
    target_ = policy_.Decide(view_, drag.limitSize);
  }

  switch (finger_) {
    case Finger::kUp: {
      if (human_ && !human_->ReadyToPress(now)) return;
      // Press where the shield is: the finger then has the whole screen to
      // follow the target in, since the drag box lies inside it.
      engine::Vec2 at = refs.protection->transform().position();
      if (!OnScreen(at)) at = {0.0f, 0.0f};
      at = ClearOfButtons(at);
      fingerWorld_ = at;
      input_.InjectPointerDown(ToScreen(at));
      finger_ = Finger::kPressed;
      pressedFrames_ = 0;
      return;
    }
    case Finger::kPressed: {
      if (!input_.dragging()) {
        if (++pressedFrames_ > kMaxPressFrames) {
          Lift();
          return;
        }
        engine::Vec2 toward = target_ - fingerWorld_;
        if (toward.Length() < 1e-3f) toward = {0.0f, 1.0f};
        engine::Vec2 next = fingerWorld_ + toward.Normalized() * kDragStartDistance;
        if (!OnScreen(next)) next = fingerWorld_ - toward.Normalized() * kDragStartDistance;
        fingerWorld_ = Travel(next);
        input_.InjectPointerMove(ToScreen(fingerWorld_));
        return;
      }
      finger_ = Finger::kDragging;
      ++dragsBegun_;
      [[fallthrough]];
    }
    case Finger::kDragging: {
      if (!input_.pointerDown()) {
        finger_ = Finger::kUp;
        return;
      }
      if (human_ && human_->WantsToRegrip(now, policy_.threatKey() != 0)) {
        Lift();
        return;
      }
      // The controller moves the shield by the finger's travel from the
      // anchor it keeps (and re-anchors at the box edges).
      const engine::Vec2 finger = Travel(drag.lastMousePosition + (target_ - drag.lastPos));
      if (!OnScreen(finger)) {
        // No room left for the finger: lift and press again on the shield.
        Lift();
        return;
      }
      fingerWorld_ = finger;
      input_.InjectPointerMove(ToScreen(finger));
      return;
    }
  }
}

engine::Vec2 AutoplayBot::Travel(engine::Vec2 to) {
  if (!human_) return to;
  const engine::Viewport& v = input_.viewport();
  const float screenHeight = std::fabs(v.ScreenToWorld({0, 0}).y -
                                       v.ScreenToWorld({0, static_cast<float>(v.screenHeight)}).y);
  return human_->FingerMove(fingerWorld_, to, dt_, screenHeight, now_);
}

bool AutoplayBot::TapIfShown(engine::Button* button) {
  if (!button || !button->IsInteractable() || !button->gameObject().activeInHierarchy()) {
    return false;
  }
  if (!button->gameObject().GetComponent<engine::RectTransform>()) return false;
  TapObject(button->gameObject());
  return true;
}

void AutoplayBot::TapObject(engine::GameObject& object) {
  auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect) return;
  tapAt_ = input_.viewport().CanvasToScreen(rect->WorldRect().center());
  input_.InjectPointerDown(tapAt_);
  tapHeld_ = true;
  lastTapFrame_ = frame_;
  ++taps_;
  engine::Log::Debug("Bot taps {}", object.name());
}

bool AutoplayBot::RunShopErrand(const scenes::MainSceneRefs& refs) {
  if (!shop_) return false;
  const ShopStep step = shop_->Next(refs);
  switch (step.kind) {
    case ShopStep::Kind::kNone:
      // Waiting on the shop (a page snapping, a wallet answer) holds the run.
      return MainController::gameState == MainController::GameState::SHOP;
    case ShopStep::Kind::kTap:
      TapObject(*step.target);
      return true;
    case ShopStep::Kind::kType:
      input_.InjectText(step.text);
      lastTapFrame_ = frame_;
      return true;
    case ShopStep::Kind::kKey:
      input_.InjectKey(step.key);
      lastTapFrame_ = frame_;
      return true;
  }
  return false;
}

bool AutoplayBot::EndRunToShop(const scenes::MainSceneRefs& refs) {
  using State = MainController::GameState;
  const State state = MainController::gameState;
  if ((state != State::PLAYING && state != State::PAUSED) || !MainController::IsClassicMode() ||
      !refs.controller || !shop_->WantsToShop()) {
    return false;
  }
  if (finger_ != Finger::kUp) {
    Lift();
    return true;
  }
  if (frame_ - lastTapFrame_ < options_.tapCooldownFrames) return true;
  // The pause dialog is made when it opens; found by name only then.
  engine::GameObject* menu = nullptr;
  if (engine::GameObject* dialog = refs.controller->scene().Find("Pause Dialog")) {
    if (dialog->activeInHierarchy()) {
      std::vector<engine::Transform*> walk{&dialog->transform()};
      while (!walk.empty() && !menu) {
        engine::Transform* t = walk.back();
        walk.pop_back();
        if (t->gameObject().name() == "Menu" && t->gameObject().GetComponent<engine::Button>()) {
          menu = &t->gameObject();
        }
        for (engine::Transform* child : t->children()) walk.push_back(child);
      }
    }
  }
  const ShopStep step = shop_->EndRun(refs, menu);
  if (step.kind != ShopStep::Kind::kTap) return false;
  TapObject(*step.target);
  return true;
}

engine::Button* AutoplayBot::HomeButtonForNextRun(const scenes::MainSceneRefs& refs) {
  switch (options_.mode) {
    case BotMode::kClassic:
    case BotMode::kContinue:
      return refs.playClassicButton;
    case BotMode::kChallenge:
      return refs.playChallengeButton;
    case BotMode::kAlternate:
      return homeRunsStarted_ % 2 == 0 ? refs.playClassicButton : refs.playChallengeButton;
    case BotMode::kShop:
      return refs.playClassicButton;
  }
  return refs.playClassicButton;
}

const platform::ads::RewardedVideoPlayer* AutoplayBot::VideoOnScreen(
    const scenes::MainSceneRefs& refs) {
  const platform::ads::RewardedVideoPlayer* video = nullptr;
  if (refs.primaryAds) video = refs.primaryAds->slot().player();
  if (!video && refs.secondaryAds) video = refs.secondaryAds->slot().player();
  return video;
}

bool AutoplayBot::AnswerContinueOffer(const scenes::MainSceneRefs& refs) {
  // A video on screen: watched to its end, then closed.
  if (const platform::ads::RewardedVideoPlayer* video = VideoOnScreen(refs))
    return video->playedToEnd() && TapIfShown(video->closeButton());
  if (TapIfShown(refs.bannerCloseButton)) return true;
  if (refs.bannerCloseButton && refs.bannerCloseButton->gameObject().parent() &&
      refs.bannerCloseButton->gameObject().parent()->activeInHierarchy()) {
    return false;  // the house banner is up; its close comes after 5 s
  }
  if (options_.mode == BotMode::kContinue) {
    if (TapIfShown(refs.continueWatchButton)) return true;
    return TapIfShown(refs.continueRestartButton);
  }
  // The other modes end the run, as they did before there was an offer.
  return TapIfShown(refs.continueEndRunButton);
}

bool AutoplayBot::PressButtons(const scenes::MainSceneRefs& refs) {
  if (frame_ - lastTapFrame_ < options_.tapCooldownFrames) return false;
  if (AnswerContinueOffer(refs)) {
    defendingSince_ = -1;
    return true;
  }
  if (TapIfShown(refs.allCompletedHomeButton)) return true;
  if (options_.mode == BotMode::kAlternate) {
    // Back home after each challenge result, so the next run is Classic.
    if (TapIfShown(refs.challengeHomeButton)) return true;
  } else {
    if (TapIfShown(refs.challengeNextButton)) return true;
    if (TapIfShown(refs.challengeReplayButton)) return true;
  }
  if (RunShopErrand(refs)) return true;
  if (TapIfShown(HomeButtonForNextRun(refs))) {
    ++homeRunsStarted_;
    return true;
  }
  return false;
}

}  // namespace app
