#pragma once
// The services the game scenes stand on, made once by main (or a test, or a
// benchmark) and handed to the scene builders. They take their frame turns in
// this order: input, the settings file's retry, HTTP, the wallet's exchange
// desk, connectivity, the two ad networks, game services, analytics, physics,
// audio, drawing. The settings store backs CPrefs and the deployment settings
// back CUtils while these services live.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/sounds.h"
#include "engine/audio/audio_clip.h"
#include "platform/config/deployment_settings.h"
#include "platform/connectivity/device_network.h"

namespace engine {
class AudioDevice;
class BackgroundWork;
class Engine;
class InputSystem;
class PhysicsWorld;
class Renderer;
class Resources;
class SpriteLibrary;
}  // namespace engine
namespace platform {
class Analytics;
class Connectivity;
class CredentialStore;
class GameServicesClient;
class HttpClient;
class SettingsFileRetry;
class SettingsStore;
class Vibrator;
namespace ads {
class AdAnswerTap;
struct AdNetworkContext;
class RewardBasedVideoAd;
class SecondaryAds;
}  // namespace ads
}  // namespace platform
class ObstacleCatalogue;
namespace wallet {
class ExchangeDesk;
}

namespace scenes {

struct GameServicesOptions {
  /// No window: a software surface and silent audio.
  bool headless = true;
  /// Window size in screen points, or the headless surface in pixels.
  int width = 540;
  int height = 960;
  /// Save folder (settings file and the credential folder); created when
  /// missing. Required.
  std::string dataDir;
  platform::DeploymentSettings deployment;
  /// Seeds the engine's random generator when set.
  bool reseed = false;
  uint64_t seed = 1;
  /// Keep a record of what the audio device was asked to play (tests, the
  /// run report). Unset: only with the silent backend.
  bool recordAudio = false;
  /// The installed obstacle catalogue when the caller has read it already
  /// (see ReadInstalledObstacles); null: read from the engine's assets.
  std::shared_ptr<ObstacleCatalogue> obstacles;
  /// Makes the device's own network state; unset: the system's (tests stand
  /// in a device that has no network, which this machine cannot be made).
  std::function<std::unique_ptr<platform::DeviceNetwork>()> deviceNetwork;
  /// Where the ad networks' load ends pass for a recording or a replay; not
  /// owned, must outlive the services.
  platform::ads::AdAnswerTap* adAnswers = nullptr;
};

/// Reads the obstacle group templates the game is installed with. A damaged
/// installation is refused as a whole: returns null with `error` naming the
/// folder, the file and the field (nothing is logged; the caller says it).
std::shared_ptr<ObstacleCatalogue> ReadInstalledObstacles(const engine::Resources& resources,
                                                          std::string& error);

class GameServices {
 public:
  /// Name of the settings file inside the data folder.
  static constexpr const char* kSettingsFileName = "settings.db";
  /// Folder of the wallet credential inside the data folder.
  static constexpr const char* kCredentialFolderName = "credentials";
  /// File of the game-services player's id and secret in that folder.
  static constexpr const char* kGameServicesCredentialFile = "game-services-credential.json";

  /// Makes every service for `engine` (which must outlive them). On failure
  /// returns nullptr and a message in `error`; nothing is left bound.
  static std::unique_ptr<GameServices> Create(engine::Engine& engine,
                                              const GameServicesOptions& options,
                                              std::string* error);
  /// Create in parts, for a browser page that paints between them: the
  /// services made so far, then each MakeNextPart call makes the next part
  /// (the window and its drawing; the save; the frame's systems and the
  /// sound) and returns whether all are made. On failure both leave a
  /// message in `error` (BeginCreate returns nullptr, MakeNextPart false
  /// with `failed` set). `options` must stay the same between the calls.
  static std::unique_ptr<GameServices> BeginCreate(engine::Engine& engine,
                                                   const GameServicesOptions& options,
                                                   std::string* error);
  bool MakeNextPart(const GameServicesOptions& options, bool& failed, std::string* error);
  /// Waits for a wallet exchange on its way (up to its deadline), unloads
  /// the active scene (its components point into these services), leaves
  /// the engine's systems and unbinds CPrefs and CUtils.
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  engine::Engine& engine() const { return engine_; }
  /// The installed obstacle groups, checked in full before anything else
  /// was made.
  ObstacleCatalogue& obstacles() const { return *obstacles_; }
  engine::InputSystem& input() const { return *input_; }
  platform::HttpClient& http() const { return *http_; }
  platform::Connectivity& connectivity() const { return *connectivity_; }
  /// The primary ad network's single rewarded-video object.
  platform::ads::RewardBasedVideoAd& rewardedVideo() const { return *rewardedVideo_; }
  platform::ads::SecondaryAds& secondaryAds() const { return *secondaryAds_; }
  engine::PhysicsWorld& physics() const { return *physics_; }
  engine::AudioDevice& audio() const { return *audio_; }
  engine::Renderer& renderer() const { return *renderer_; }
  engine::SpriteLibrary& sprites() const;
  /// The workers that make art and sounds ahead of their first use.
  engine::BackgroundWork& backgroundWork() const { return *work_; }
  platform::SettingsStore& settings() const { return *settings_; }
  /// Tries the settings file again while the store runs in memory.
  platform::SettingsFileRetry& settingsRetry() const { return *settingsRetry_; }
  platform::CredentialStore& credentials() const { return *credentials_; }
  /// Sign-in, score reports and the leaderboard of the game services.
  platform::GameServicesClient& gameServicesClient() const { return *gameServicesClient_; }
  platform::Analytics& analytics() const { return *analytics_; }
  /// The wallet exchange on its way and its credit, for the whole process.
  wallet::ExchangeDesk& exchanges() const { return *exchanges_; }
  /// The device's short buzz; never touches a device in headless runs.
  platform::Vibrator& vibrator() const { return *vibrator_; }
  const platform::DeploymentSettings& deployment() const { return deployment_; }
  const std::string& dataDir() const { return dataDir_; }
  bool headless() const { return headless_; }
  /// Whether the session's outside answers are recorded or replayed: work
  /// whose timing decides what the game does (a picture becoming ready) is
  /// then done in the frame, so a replay repeats it on the same frame.
  bool answersTapped() const;

  /// The generated sound called `name` ("sfx/click", "music/main", ...), or
  /// nullptr (logged) when there is none.
  std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) const;

 private:
  explicit GameServices(engine::Engine& engine);
  bool Init(const GameServicesOptions& options, std::string* error);
  /// Init's parts, in order.
  bool InitDrawing(const GameServicesOptions& options, std::string* error);
  bool InitSave();
  bool InitSystems(const GameServicesOptions& options);
  /// Parts made so far by BeginCreate and MakeNextPart.
  int partsMade_ = 0;
  /// Names every generated sound; each is made when first played, or ahead.
  void AddSounds();

  engine::Engine& engine_;
  /// Makes art and sounds ahead of their first use.
  std::unique_ptr<engine::BackgroundWork> work_;
  platform::DeploymentSettings deployment_;
  std::string dataDir_;
  bool headless_ = true;
  std::shared_ptr<ObstacleCatalogue> obstacles_;
  std::unique_ptr<platform::SettingsStore> settings_;
  std::unique_ptr<platform::SettingsFileRetry> settingsRetry_;
  std::unique_ptr<platform::CredentialStore> credentials_;
  std::unique_ptr<platform::CredentialStore> gameServicesCredentials_;
  std::unique_ptr<platform::Vibrator> vibrator_;
  std::unique_ptr<engine::InputSystem> input_;
  std::unique_ptr<platform::HttpClient> http_;
  std::unique_ptr<platform::Connectivity> connectivity_;
  std::unique_ptr<platform::ads::AdNetworkContext> adContext_;
  std::unique_ptr<platform::ads::RewardBasedVideoAd> rewardedVideo_;
  std::unique_ptr<platform::ads::SecondaryAds> secondaryAds_;
  std::unique_ptr<platform::GameServicesClient> gameServicesClient_;
  std::unique_ptr<platform::Analytics> analytics_;
  std::unique_ptr<wallet::ExchangeDesk> exchanges_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::AudioDevice> audio_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips_;
  bool bound_ = false;
};

}  // namespace scenes
