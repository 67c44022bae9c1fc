#include "scenes/services.h"

#include <filesystem>
#include <system_error>

#include "art/sounds.h"
#include "engine/audio/audio_device.h"
#include "engine/background_work.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "framework/prefs/cprefs.h"
#include "framework/utils/cutils.h"
#include "platform/ads/ad_network_context.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ads/secondary_ads.h"
#include "platform/analytics/analytics.h"
#include "platform/connectivity/connectivity.h"
#include "platform/credentials/credential_store.h"
#include "platform/game_services/game_services_client.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings_file_retry.h"
#include "platform/settings/settings_store.h"
#include "platform/vibration/vibrator.h"
#include "scenes/common/art_sprites.h"
#include "track/obstacle_catalogue.h"
#include "wallet/exchange_desk.h"

namespace scenes {

namespace {

void SetError(std::string* error, std::string message) {
  engine::Log::Error("{}", message);
  if (error) *error = std::move(message);
}

}  // namespace

std::shared_ptr<ObstacleCatalogue> ReadInstalledObstacles(const engine::Resources& resources,
                                                          std::string& error) {
  static constexpr const char* kFolder = "GroupObstacles";
  try {
    return std::make_shared<ObstacleCatalogue>(LoadAllObstacles(resources, kFolder));
  } catch (const ObstacleCatalogueError& e) {
    error = "damaged installation, reinstall the game: " +
            (std::filesystem::path(resources.root()) / kFolder).string() + ": " + e.what();
    return nullptr;
  }
}

GameServices::GameServices(engine::Engine& engine) : engine_(engine) {}

std::unique_ptr<GameServices> GameServices::Create(engine::Engine& engine,
                                                   const GameServicesOptions& options,
                                                   std::string* error) {
  std::unique_ptr<GameServices> services(new GameServices(engine));
  if (!services->Init(options, error)) return nullptr;
  return services;
}

std::unique_ptr<GameServices> GameServices::BeginCreate(engine::Engine& engine,
                                                        const GameServicesOptions& options,
                                                        std::string* error) {
  std::unique_ptr<GameServices> services(new GameServices(engine));
  if (!services->InitDrawing(options, error)) return nullptr;
  services->partsMade_ = 1;
  return services;
}

bool GameServices::MakeNextPart(const GameServicesOptions& options, bool& failed,
                                std::string* error) {
  failed = false;
  switch (partsMade_++) {
    case 1:
      InitSave();
      return false;
    case 2:
      InitSystems(options);
      return true;
    default:
      failed = true;
      SetError(error, "the services are already made");
      return false;
  }
}

bool GameServices::Init(const GameServicesOptions& options, std::string* error) {
  return InitDrawing(options, error) && InitSave() && InitSystems(options);
}

bool GameServices::InitDrawing(const GameServicesOptions& options, std::string* error) {
  // The installation first: a damaged one starts nothing (no save folder,
  // no window).
  obstacles_ = options.obstacles;
  if (!obstacles_) {
    std::string damaged;
    obstacles_ = ReadInstalledObstacles(engine_.resources, damaged);
    if (!obstacles_) {
      SetError(error, damaged);
      return false;
    }
  }
  headless_ = options.headless;
  deployment_ = options.deployment;
  dataDir_ = options.dataDir;
  if (dataDir_.empty()) {
    SetError(error, "no data folder given");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec || !std::filesystem::is_directory(dataDir_, ec)) {
    SetError(error, "cannot create the data folder " + dataDir_ +
                        (ec ? ": " + ec.message() : ": not a folder"));
    return false;
  }
  if (options.reseed) engine_.random.Seed(options.seed);

  // The art is made ahead from here on, beside the rest of the start-up;
  // the first frame makes (or waits for) only what it shows.
  work_ = std::make_unique<engine::BackgroundWork>();

  engine::RendererOptions ro;
  ro.headless = options.headless;
  ro.width = options.width;
  ro.height = options.height;
  ro.assetRoot = engine_.resources.root();
  renderer_ = std::make_unique<engine::Renderer>(ro);
  if (!renderer_->ok()) {
    SetError(error, "cannot draw: " + renderer_->error());
    renderer_.reset();
    return false;
  }
  // The scenes are laid out for the screen's shape from their first build.
  renderer_->Attach(engine_);
  // Art made ahead pays off only beside the frame: on a single core a
  // worker would take its turns out of the frames, a slice of milliseconds
  // at a time, so each picture is made where it is first needed instead.
  AddGeneratedSprites(renderer_->sprites(), work_->runsBeside() ? work_.get() : nullptr);
  return true;
}

bool GameServices::InitSave() {
  const std::filesystem::path dir(dataDir_);
  settings_ = platform::SettingsStore::Open((dir / kSettingsFileName).string());
  settingsRetry_ = std::make_unique<platform::SettingsFileRetry>(*settings_, *work_);
  credentials_ = std::make_unique<platform::CredentialStore>(dir / kCredentialFolderName);
  gameServicesCredentials_ = std::make_unique<platform::CredentialStore>(
      dir / kCredentialFolderName, kGameServicesCredentialFile);
  vibrator_ = std::make_unique<platform::Vibrator>(!headless_);
  return true;
}

bool GameServices::InitSystems(const GameServicesOptions& options) {
  // The frame turns, in order. The audio device joins the engine by itself
  // when it is made, so it is made at its place in the order.
  input_ = std::make_unique<engine::InputSystem>(engine_);
  if (renderer_->window()) {
    input_->SetWindow(renderer_->window());
  } else {
    input_->SetViewport(renderer_->viewport());
  }
  engine_.AddSystem(input_.get());
  engine_.AddSystem(settingsRetry_.get());
  http_ = std::make_unique<platform::HttpClient>(deployment_);
  engine_.AddSystem(http_.get());
  // Settles an exchange in the frame its answer arrived.
  exchanges_ = std::make_unique<wallet::ExchangeDesk>(engine_, *http_);
  engine_.AddSystem(exchanges_.get());
  connectivity_ = std::make_unique<platform::Connectivity>(
      *http_, deployment_.connectivityProbeUrl, deployment_.connectivityCacheSeconds,
      options.deviceNetwork ? options.deviceNetwork() : nullptr);
  engine_.AddSystem(connectivity_.get());
  adContext_ = std::make_unique<platform::ads::AdNetworkContext>();
  adContext_->engine = &engine_;
  adContext_->http = http_.get();
  adContext_->work = work_.get();
  adContext_->serverUrl = deployment_.adServerUrl;
  // A network's full-screen video takes the focus from the game as a phone's
  // would; the input system delivers that as any other focus change.
  engine::InputSystem* input = input_.get();
  adContext_->applicationPaused = [input](bool paused) { input->SetApplicationPaused(paused); };
  adContext_->openUrl = [this](const std::string& url) { engine_.app.OpenURL(url); };
  adContext_->answers = options.adAnswers;
  rewardedVideo_ = std::make_unique<platform::ads::RewardBasedVideoAd>(*adContext_);
  engine_.AddSystem(rewardedVideo_.get());
  secondaryAds_ = std::make_unique<platform::ads::SecondaryAds>(
      *adContext_, deployment_.secondaryAppId, deployment_.secondaryAppSignature);
  engine_.AddSystem(secondaryAds_.get());
  gameServicesClient_ = std::make_unique<platform::GameServicesClient>(
      *http_, *gameServicesCredentials_, deployment_.gameServicesBaseUrl);
  engine_.AddSystem(gameServicesClient_.get());
  analytics_ = std::make_unique<platform::Analytics>(*http_, deployment_.analyticsBaseUrl,
                                                     deployment_.appBundleId);
  engine_.AddSystem(analytics_.get());
  physics_ = std::make_unique<engine::PhysicsWorld>();
  engine_.AddSystem(physics_.get());
  engine::AudioDeviceOptions ao =
      options.headless ? engine::AudioDeviceOptions::Silent() : engine::AudioDeviceOptions{};
  if (options.recordAudio) ao.record = true;
  audio_ = std::make_unique<engine::AudioDevice>(engine_, ao);
  engine_.AddSystem(renderer_.get());

  CPrefs::Bind(settings_.get());
  CUtils::Bind(&engine_, &deployment_);
  bound_ = true;

  AddSounds();
  engine::Log::Debug("Services ready: data in {}, {} sounds, {}", dataDir_, clips_.size(),
                     options.headless ? "headless" : "window");
  return true;
}

void GameServices::AddSounds() {
  static_assert(art::Sound::kSampleRate == engine::AudioClip::kSampleRate);
  // A silent device needs only how long each sound lasts; a sound card gets
  // the sounds made ahead, the effects first and the music (the longest)
  // last, and starts the music once it is ready.
  const bool silent = audio_->backend() == engine::AudioBackendKind::kSilent;
  for (art::SoundRecipe& recipe : art::SoundRecipes()) {
    std::function<std::vector<int16_t>()> make = [make = std::move(recipe.make)] {
      return std::move(make().samples);
    };
    std::function<bool()> ready;
    // Without workers (a browser page that cannot start threads) each sound
    // is made when first played.
    if (!silent && work_->threads() > 0) {
      auto job = work_->Post<std::vector<int16_t>>(make);
      make = [job] { return std::move(job->Take()); };
      ready = [job] { return job->ready(); };
    }
    clips_[recipe.name] =
        engine::AudioClip::Later(recipe.name, recipe.samples, std::move(make), std::move(ready));
  }
}

bool GameServices::answersTapped() const {
  return adContext_ && adContext_->answers;
}

GameServices::~GameServices() {
  // An exchange the service may have accepted is credited before anything
  // closes.
  if (exchanges_) exchanges_->FinishInFlight();
  // The settings file is no longer tried in the background.
  if (settingsRetry_) engine_.RemoveSystem(settingsRetry_.get());
  settingsRetry_.reset();
  // Nothing more is made ahead; whatever a scene still needs is made on use.
  work_.reset();
  // The scene's bodies, sources and widgets point into the systems below.
  engine_.scenes.UnloadActive();
  if (bound_) {
    CUtils::Bind(nullptr, nullptr);
    CPrefs::Bind(nullptr);
  }
  if (exchanges_) engine_.RemoveSystem(exchanges_.get());
  exchanges_.reset();
  if (renderer_) engine_.RemoveSystem(renderer_.get());
  audio_.reset();  // leaves the engine's systems itself
  if (physics_) engine_.RemoveSystem(physics_.get());
  if (analytics_) engine_.RemoveSystem(analytics_.get());
  if (gameServicesClient_) engine_.RemoveSystem(gameServicesClient_.get());
  if (secondaryAds_) engine_.RemoveSystem(secondaryAds_.get());
  if (rewardedVideo_) engine_.RemoveSystem(rewardedVideo_.get());
  if (connectivity_) engine_.RemoveSystem(connectivity_.get());
  if (http_) engine_.RemoveSystem(http_.get());
  if (input_) engine_.RemoveSystem(input_.get());
  analytics_.reset();
  gameServicesClient_.reset();
  secondaryAds_.reset();
  rewardedVideo_.reset();
  adContext_.reset();
  connectivity_.reset();
  http_.reset();
  physics_.reset();
  input_.reset();
  renderer_.reset();
  vibrator_.reset();
}

engine::SpriteLibrary& GameServices::sprites() const {
  return renderer_->sprites();
}

std::shared_ptr<const engine::AudioClip> GameServices::Clip(const std::string& name) const {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    engine::Log::Error("No sound called {}", name);
    return nullptr;
  }
  return it->second;
}

}  // namespace scenes
