#include "framework/fader/screen_fader.h"

#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/animation/animator.h"
#include "engine/render/image.h"
#include "framework/core/timer.h"
#include "framework/utils/cutils.h"

ScreenFader* ScreenFader::instance = nullptr;

void ScreenFader::Awake() {
  instance = this;
  if (!overlay) overlay = gameObject().GetComponent<engine::Image>();
  if (!anim) anim = gameObject().GetComponent<engine::Animator>();
  CUtils::SetFadingSceneLoader([](int sceneIndex) {
    if (instance) instance->GotoScene(sceneIndex);
  });
}

void ScreenFader::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  CUtils::SetFadingSceneLoader({});
}

void ScreenFader::OnEnable() {
  sceneLoaded_ = engine().scenes.ConnectLoaded([this](engine::Scene&) { OnSceneLoaded(); });
}

void ScreenFader::OnDisable() {
  sceneLoaded_.Disconnect();
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
  if (anim) anim->SetTrigger("fade_out");
  if (overlay) overlay->SetEnabled(true);
  Timer::Schedule(this, DURATION, [done = std::move(onComplete)] {
    if (done) done();
  });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
  if (anim) anim->SetTrigger("fade_in");
  Timer::Schedule(this, DURATION, [this, done = std::move(onComplete)] {
    if (overlay) overlay->SetEnabled(false);
    if (done) done();
  });
}

void ScreenFader::GotoScene(int sceneIndex) {
  engine::Engine& eng = engine();
  if (sceneIndex < 0 || sceneIndex >= eng.scenes.sceneCount()) {
    // Covering the screen for a load that cannot happen would leave it covered.
    engine::Log::Error("no scene with build index {}: not fading", sceneIndex);
    return;
  }
  FadeOut([&eng, sceneIndex] {
    // Told before the new scene's own faders: the new scene starts covered,
    // the way this one leaves the screen, and its fader then uncovers it.
    // The one load this fade is for: the connection ends itself with it.
    auto once = std::make_shared<engine::Connection>();
    *once = eng.scenes.ConnectLoaded([once](engine::Scene& loaded) {
      once->Disconnect();
      if (instance && &instance->gameObject().scene() == &loaded) instance->StartCovered();
    });
    CUtils::LoadScene(sceneIndex, false);
  });
}

void ScreenFader::StartCovered() {
  if (anim) anim->Play(kCoveredState);
  bool covered = anim && anim->currentStateName() == kCoveredState;
  // Without a covered state nothing would ever uncover the screen.
  if (overlay) overlay->SetEnabled(covered);
}

void ScreenFader::OnSceneLoaded() {
  if (anim && anim->currentStateName() == kCoveredState) FadeIn();
}
