#include "scenes/common/leaderbord_object.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "platform/connectivity/connectivity.h"
#include "scenes/services.h"
#include "screens/leaderbord.h"

namespace scenes {

Leaderbord* AddLeaderbord(engine::Scene& scene, GameServices& services) {
  auto* board = scene.CreateObject("Leaderbord")->AddComponent<Leaderbord>();
  board->leaderBoardId = services.deployment().leaderboardId;
  board->gameServices = &services.gameServicesClient();
  board->analytics = &services.analytics();
  platform::Connectivity* connectivity = &services.connectivity();
  // A network of some kind: the probe got as far as the services' host.
  board->hasNetwork = [connectivity] { return connectivity->IsReachable(); };
  return board;
}

}  // namespace scenes
