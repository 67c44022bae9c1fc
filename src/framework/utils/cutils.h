#pragma once
// Small services every screen uses: wall-clock readings, scene changes with an
// optional fade, the player-type and rating flags, and the store pages.
// Static; bound once at start-up to the engine and the deployment settings.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Transform;
}  // namespace engine
namespace platform {
struct DeploymentSettings;
}

class CUtils {
 public:
  /// Neither is owned; both must outlive the binding (nullptr unbinds).
  static void Bind(engine::Engine* engine, const platform::DeploymentSettings* settings);

  // Clock: the engine's wall clock, counted from the local calendar date
  // 1970-01-01 00:00 (not a UTC epoch); the readings serve to measure intervals.
  static double GetCurrentTime();
  static double GetCurrentTimeInMills();
  static double GetCurrentTimeInDays();

  // Player type and rating flags, kept in the settings store.
  static int GetPlayerType();
  static void SetPlayerType(int type);
  /// Type 0 is always unlocked; others once SetPlayerUnlock stored them.
  static bool IsPlayerUnlock(int type);
  static void SetPlayerUnlock(int type);
  /// The stored key that says `type` is unlocked (for a write made together
  /// with others in one transaction).
  static std::string PlayerUnlockKey(int type);
  static bool IsGameRated();
  static void SetRateGame();

  // Store pages, opened outside the game.
  static void OpenStore();
  /// The store page of package `id`.
  static void OpenStore(const std::string& id);
  /// Sends the player to the game's store page and remembers that it did.
  static void RateGame();
  /// The framework maker's developer page in the store ("more games").
  static void OpenDeveloperPage();

  /// The direct children of `parent` in order, active or not.
  static std::vector<engine::Transform*> GetChildren(const engine::Transform& parent);

  // Scenes.
  /// Loads the scene with `sceneIndex`, through the screen fader when asked.
  static void LoadScene(int sceneIndex, bool useScreenFader);
  /// LoadScene with the active scene's build index.
  static void ReloadScene(bool useScreenFader);
  /// The fader registers how it covers the screen and then loads `sceneIndex`;
  /// an empty function unregisters it (the fader does so when it goes away).
  /// Without a hook a fading change logs an error and loads without the fade.
  static void SetFadingSceneLoader(std::function<void(int sceneIndex)> loader);

 private:
  static engine::Engine* Engine(const char* what);
  static engine::Engine* engine_;
  static const platform::DeploymentSettings* settings_;
  static std::function<void(int)> fadingLoader_;
};
