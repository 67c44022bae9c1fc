/*
 * Turns the scene's current state into a single piece of advice per call. While a run is loaded or
 * playing, the scene is read into view_, the policy picks a world point for the shield, and that
 * point is converted to a finger position; otherwise the way back to a run is found among the
 * buttons showing. The view and policy live on in the coach between calls, so the same coach
 * should be asked throughout a run.
 */
#include "app/bot/touch_advice.h"

#include "engine/game_object.h"
#include "engine/input/input_system.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "game/main_controller.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ads/rewarded_video_player.h"
#include "platform/ads/secondary_ads.h"
#include "player/protection.h"
#include "player/protection_controller.h"
#include "scenes/main/main_scene_refs.h"

namespace app {
namespace {

// On a 400 by 800 screen, pixel (100, 600) becomes (0.25, 0.75).
engine::Vec2 Fraction(const engine::Viewport& v, engine::Vec2 px) {
  return {px.x / static_cast<float>(v.screenWidth), px.y / static_cast<float>(v.screenHeight)};
}

// The RectTransform is part of the test because Tap uses it without a null check; call Tap only on
// a button that passed here.
bool Shown(const engine::Button* button) {
  return button && button->IsInteractable() && button->gameObject().activeInHierarchy() &&
         button->gameObject().GetComponent<engine::RectTransform>();
}

TouchAdvice Tap(const engine::Viewport& v, const engine::Button& button) {
  const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
  return {TouchAdvice::Kind::kTap, Fraction(v, v.CanvasToScreen(rect->WorldRect().center()))};
}

bool VideoOnScreen(const scenes::MainSceneRefs& refs) {
  return (refs.primaryAds && refs.primaryAds->slot().player()) ||
         (refs.secondaryAds && refs.secondaryAds->slot().player());
}

}  // namespace

TouchAdvice TouchCoach::Advise(const engine::InputSystem& input) {
  const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs();
  if (!refs) return {};
  const engine::Viewport& v = input.viewport();
  const auto state = MainController::gameState;
  const bool drives =
      state == MainController::GameState::PLAYING || state == MainController::GameState::LOADED;
  if (drives && !VideoOnScreen(*refs) && refs->dragArea && refs->protection) {
    const ProtectionController& drag = *refs->dragArea;
    // In LOADED the flag can be false, and riding obstacles are then read without the track's
    // speed.
    view_.Read(*refs, MainController::IsPlaying());
    const engine::Vec2 target = policy_.Decide(view_, drag.limitSize);
    if (!input.dragging()) {
      return {TouchAdvice::Kind::kPress,
              Fraction(v, v.WorldToScreen(refs->protection->transform().position()))};
    }
    // The controller moves the shield by the finger's travel from its anchor.
    const engine::Vec2 finger = drag.lastMousePosition + (target - drag.lastPos);
    // With the finger anchored at (1.2, -0.5), the shield at (1, 0) and a target of (2, 0), the
    // finger goes to (2.2, -0.5): the offset between them is kept.
    return {TouchAdvice::Kind::kDrag, Fraction(v, v.WorldToScreen(finger))};
  }
  if (VideoOnScreen(*refs)) return {};
  // The run ended: decline the offer, then start the next Classic run.
  for (const engine::Button* b :
       {refs->bannerCloseButton, refs->continueEndRunButton, refs->playClassicButton}) {
    // The first button showing wins, so the list order decides which screen is dealt with first.
    if (Shown(b)) return Tap(v, *b);
  }
  return {};
}

}  // namespace app
