/*
 * Start prepares the first phase, the clicks and the background load, while the Splash routine
 * times the phases. The two meet at allowSceneActivation: Start turns it off, and Splash turns it
 * on after its second wait.
 */
#include "screens/logo_animation_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/scene_manager.h"

namespace {

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void LogoAnimationController::Start() {
  SetActive(bgSpriteText, true);
  SetActive(mascotImage, false);
  if (_brackenLinkButton) _brackenLinkButton->gameObject().SetActive(false);
  // Started before _loadScene is set, which is fine because Splash reads it only after both waits.
  StartRoutine(Splash());
  if (_appleButton) appleClick_ = _appleButton->onClick.Connect([this] { OpenShop(0); });
  if (_googleButton) googleClick_ = _googleButton->onClick.Connect([this] { OpenShop(1); });
  _loadScene = engine().scenes.LoadSceneAsync(kGameScene);
  // Held back right after the load is requested; otherwise a scene ready after two seconds could
  // cut the splash short.
  _loadScene->allowSceneActivation = false;
  if (_brackenLinkButton)
    brackenClick_ = _brackenLinkButton->onClick.Connect([this] { BrackenURL(); });
}

engine::Routine LogoAnimationController::Splash() {
  co_await engine::Wait(kPhaseSeconds);
  if (logoImage) logoImage->gameObject().SetActive(true);
  // Both are needed: without a new sprite the panel keeps the first phase's picture and its tint.
  if (bgImage && bgSprite) {
    bgImage->sprite = bgSprite;
    bgImage->color = engine::Color::White();  // the first phase tinted it
  }
  SetActive(bgSpriteText, false);
  SetActive(mascotImage, true);
  if (_brackenLinkButton) _brackenLinkButton->gameObject().SetActive(true);
  co_await engine::Wait(kPhaseSeconds);
  // Pictures are shared by the scenes and give their textures back by
  // themselves once they have gone undrawn for a while, so nothing is left
  // to unload here.
  if (_loadScene) _loadScene->allowSceneActivation = true;
}

void LogoAnimationController::BrackenURL() {
  if (_brackenURL.empty()) return;
  engine().app.OpenURL(_brackenURL);
}

void LogoAnimationController::OpenShop(int id) {
  switch (id) {
    case 0:
      engine().app.OpenURL(appleStoreUrl);
      break;
    case 1:
      engine().app.OpenURL(googleStoreUrl);
      break;
    default:
      break;
  }
}
