// The back key: a second press soon after the first quits the game.
#include "engine/engine.h"
#include "engine/log.h"
#include "framework/core/keys.h"
#include "framework/toast/toast.h"
#include "framework/utils/cutils.h"
#include "game/main_controller.h"

void MainController::BackKey() {
  if (!framework::BackKeyDown(engine())) return;
  const double now = CUtils::GetCurrentTimeInMills();
  if (now - lastTime < kBackQuitWindowMs) {
    engine::Log::Debug("Back pressed twice: quitting");
    engine().app.Quit();
    return;
  }
  if (Toast::instance) Toast::instance->ShowMessage("Press back again to quit", 2.0f);
  lastTime = now;
}
