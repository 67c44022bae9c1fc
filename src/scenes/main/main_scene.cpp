#include "scenes/main/main_scene.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "platform/connectivity/connectivity.h"
#include "scenes/common/leaderbord_object.h"
#include "scenes/common/legal_documents_object.h"
#include "scenes/common/turn_phone_overlay.h"
#include "scenes/main/main_build.h"
#include "scenes/main/main_scene_keeper.h"
#include "scenes/services.h"

namespace scenes {

namespace main_scene {

std::vector<std::shared_ptr<engine::Sprite>> Build::Sprites(const std::string& prefix,
                                                            int count) const {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  // Each result is kept whatever the lookup returns, so index i matches the number in the name; a
  // count of zero gives an empty list.
  for (int i = 0; i < count; ++i) out.push_back(ui.sprites.Get(prefix + std::to_string(i)));
  return out;
}

void BuildCanvas(Build& b) {
  b.canvas = b.scene.CreateObject("Canvas");
  b.canvas->AddComponent<engine::RectTransform>()->StretchToParent();
  b.canvas->AddComponent<engine::Canvas>()->sortingOrder = kMainCanvas;
}

}  // namespace main_scene

void BuildMainScene(engine::Scene& scene, GameServices& services) {
  // A fresh Main scene starts at home and running, whatever the last one left
  // behind (the pause menu reloads the scene from a paused run).
  MainController::gameState = MainController::lastState = MainController::GameState::START;
  scene.engine().time.timeScale = 1.0f;

  main_scene::Build b{scene, services, ui::Builder{scene, services.sprites()}, {}};
  auto* keeper = scene.CreateObject("MainScene")->AddComponent<MainSceneKeeper>();
  b.mc = scene.CreateObject("MainController")->AddComponent<MainController>();
  platform::Connectivity* connectivity = &services.connectivity();
  b.mc->hasVerifiedConnection = [connectivity] { return connectivity->HasVerifiedConnection(); };
  b.refs.controller = b.mc;
  AddLeaderbord(scene, services);
  b.legal = AddLegalDocuments(scene, services);

  main_scene::BuildAudio(b);
  main_scene::BuildTrack(b);
  main_scene::BuildObstacles(b);
  main_scene::BuildRocket(b);
  main_scene::BuildCanvas(b);
  // The canvas, back to front.
  main_scene::BuildShield(b);
  main_scene::BuildClassicHud(b);
  main_scene::BuildChallengeHud(b);
  main_scene::BuildWallet(b);
  main_scene::BuildHomeFrame(b);
  main_scene::BuildGuideFrame(b);
  main_scene::BuildShopFrame(b);
  main_scene::BuildLoginPrompt(b, b.mc->startFrame);
  main_scene::BuildChallengeResult(b);
  main_scene::BuildAllCompletedFrame(b);
  main_scene::BuildContinueFrame(b);
  main_scene::BuildLeaderboardScreen(b);
  main_scene::BuildFlashAndSplash(b);
  main_scene::BuildPopups(b);
  main_scene::BuildAdverts(b);
  // Held sideways, a run in play freezes under the picture; the pause
  // toggle shows it frozen, and a tap goes on once the phone is upright.
  MainController* mc = b.mc;
  BuildTurnPhoneOverlay(scene, b.ui, main_scene::kTurnPhoneCanvas)->onTurnedSideways = [mc] {
    if (MainController::IsPlaying() && mc->engine().time.timeScale != 0) mc->PauseGame(true);
  };

  keeper->refs = b.refs;
}

}  // namespace scenes
