/*
 * Static helpers for time, player unlocks, the store page and scene loading, resting on an engine
 * and deployment settings supplied through Bind. Player and rating flags go through CPrefs instead
 * and need no engine. Scene changes go through LoadScene, which hands the index to a registered
 * fading loader or loads directly.
 */
#include "framework/utils/cutils.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "framework/prefs/cprefs.h"
#include "platform/config/deployment_settings.h"

namespace {

constexpr const char* kPlayerTypeKey = "player_type";
constexpr const char* kUnlockedTypePrefix = "unlocked_type_";
constexpr const char* kRateGameKey = "rate_game";
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

engine::Engine* CUtils::engine_ = nullptr;
const platform::DeploymentSettings* CUtils::settings_ = nullptr;
std::function<void(int)> CUtils::fadingLoader_;

void CUtils::Bind(engine::Engine* engine, const platform::DeploymentSettings* settings) {
  // Both are kept as plain pointers, so they must outlive every later call or be unbound with
  // null.
  engine_ = engine;
  settings_ = settings;
}

engine::Engine* CUtils::Engine(const char* what) {
  if (!engine_) engine::Log::Error("CUtils::{} called with no engine bound", what);
  return engine_;
}

double CUtils::GetCurrentTime() {
  auto* e = Engine("GetCurrentTime");
  return e ? e->wallClock().LocalSecondsSince1970() : 0.0;
}

double CUtils::GetCurrentTimeInMills() {
  return GetCurrentTime() * 1000.0;
}

double CUtils::GetCurrentTimeInDays() {
  // Fractional and counted in local time: 129600 seconds gives 1.5, and the whole part changes at
  // local midnight.
  return GetCurrentTime() / kSecondsPerDay;
}

int CUtils::GetPlayerType() {
  return CPrefs::GetInt(kPlayerTypeKey, 0);
}

void CUtils::SetPlayerType(int type) {
  CPrefs::SetInt(kPlayerTypeKey, type);
}

bool CUtils::IsPlayerUnlock(int type) {
  // Type 0 is unlocked without a stored flag; type 3 depends on unlocked_type_3 holding 1.
  if (type == 0) return true;
  return CPrefs::GetBool(kUnlockedTypePrefix + std::to_string(type), false);
}

void CUtils::SetPlayerUnlock(int type) {
  CPrefs::SetBool(PlayerUnlockKey(type), true);
}

std::string CUtils::PlayerUnlockKey(int type) {
  // Must build the same key IsPlayerUnlock reads, or a stored unlock would never be seen.
  return kUnlockedTypePrefix + std::to_string(type);
}

bool CUtils::IsGameRated() {
  return CPrefs::GetBool(kRateGameKey, false);
}

void CUtils::SetRateGame() {
  CPrefs::SetBool(kRateGameKey, true);
}

void CUtils::OpenStore() {
  if (!settings_) {
    engine::Log::Error("CUtils::OpenStore called with no deployment settings bound");
    return;
  }
  OpenStore(settings_->storePackageId);
}

void CUtils::OpenStore(const std::string& id) {
  auto* e = Engine("OpenStore");
  if (!e) return;
  if (!settings_) {
    engine::Log::Error("CUtils::OpenStore called with no deployment settings bound");
    return;
  }
  // The id is appended with no separator, so the base must end right where the id begins.
  e->app.OpenURL(settings_->storePageBase + id);
}

void CUtils::RateGame() {
  OpenStore();
  SetRateGame();
}

void CUtils::OpenDeveloperPage() {
  auto* e = Engine("OpenDeveloperPage");
  if (!e) return;
  if (!settings_ || settings_->developerPageUrl.empty()) {
    engine::Log::Error("CUtils::OpenDeveloperPage: no developer page in the deployment settings");
    return;
  }
  e->app.OpenURL(settings_->developerPageUrl);
}

std::vector<engine::Transform*> CUtils::GetChildren(const engine::Transform& parent) {
  return parent.children();
}

// ScreenFader's loader comes back here with false once the screen is covered; passing true there
// would start another fade instead of loading.
void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
  auto* e = Engine("LoadScene");
  if (!e) return;
  if (useScreenFader) {
    if (fadingLoader_) {
      // Copy first: the fader may unregister itself while it runs.
      auto loader = fadingLoader_;
      loader(sceneIndex);
      return;
    }
    engine::Log::Error("no screen fader in this scene; loading scene {} without the fade",
                       sceneIndex);
  }
  // Reached for a plain load and as the fallback when no fader is registered.
  e->scenes.LoadScene(sceneIndex);
}

void CUtils::ReloadScene(bool useScreenFader) {
  auto* e = Engine("ReloadScene");
  if (!e) return;
  engine::Scene* active = e->scenes.activeScene();
  if (!active) {
    engine::Log::Error("CUtils::ReloadScene: no active scene");
    return;
  }
  LoadScene(active->buildIndex(), useScreenFader);
}

void CUtils::SetFadingSceneLoader(std::function<void(int)> loader) {
  // An empty function unregisters the loader, as the fader does when destroyed.
  fadingLoader_ = std::move(loader);
}
