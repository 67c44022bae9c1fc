#pragma once
// The real Main scene on the real services, headless, with the local services
// server (wallet and ad networks) running in-process over TLS with the test
// CA. The deployment settings point the wallet, the probe and the ad server
// at it. Frames step 1/60 s of game and wall time; while a transfer is under
// way the loop waits for the sockets between frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adverts/advert_counts.h"
#include "adverts/banner_cntr.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/scene.h"
#include "framework/prefs/cprefs.h"
#include "game/main_controller.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ads/rewarded_video_player.h"
#include "platform/ads/secondary_ads.h"
#include "platform/connectivity/connectivity.h"
#include "platform/http/http_client.h"
#include "platform/test_support.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"
#include "screens/continue_frame.h"
#include "wallet/tls_test_support.h"
#include "wallet_server.h"

namespace adverts_test {

using State = MainController::GameState;
using walletdev::AdFailure;
using walletdev::AdNetworkSettings;

class AdSceneTest : public ::testing::Test {
 protected:
  /// Starts the server with `ads` (both networks fill by default) and the
  /// game on it; `probeReachable` false points the probe at a closed port.
  void StartGame(walletdev::AdsModuleOptions ads = {}, bool probeReachable = true) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MainController::gameState = MainController::lastState = State::START;
    AdvertCounts::Get() = {};
    walletdev::WalletServerOptions options;
    options.certFile = testsupport::TrustedCerts().certFile;
    options.keyFile = testsupport::TrustedCerts().keyFile;
    options.dbPath = dir_.File("wallet.db");
    options.pbkdf2Iterations = 1000;
    options.logRequests = false;
    options.ads = ads;
    server_ = std::make_unique<walletdev::WalletServer>(options);
    const int port =
        runner_.Start([this] { return server_->Bind(0); }, [this] { server_->Serve(); },
                      [this] { return server_->IsRunning(); }, [this] { server_->Stop(); });
    const std::string base = "https://127.0.0.1:" + std::to_string(port);

    engine::EngineOptions eo;
    eo.assetRoot = NIMBORA_ASSET_DIR;
    eo.wallClock = &wall;
    engine_ = std::make_unique<engine::Engine>(eo);
    scenes::GameServicesOptions so;
    so.dataDir = dir_.File("data");
    so.recordAudio = true;
    platform::DeploymentSettings& d = so.deployment;
    d.walletBaseUrl = base;
    d.adServerUrl = base;
    d.connectivityProbeUrl = probeReachable ? base + "/api/v1/ping" : "https://127.0.0.1:1/";
    d.connectivityCacheSeconds = 600;
    d.caFile = testsupport::TrustedCerts().caFile;
    d.httpConnectTimeoutSeconds = 5;
    d.httpStallTimeoutSeconds = 2;
    d.httpMaxBodyBytes = 1024 * 1024;
    d.primaryRewardedUnitId = "test-unit";
    d.secondaryAppId = "test-app";
    d.secondaryAppSignature = "test-signature";
    d.walletAppStoreUrl = "https://127.0.0.1:1/wallet-app";
    std::string error;
    services_ = scenes::GameServices::Create(*engine_, so, &error);
    ASSERT_TRUE(services_) << error;
    // Nothing here looks at the picture; drawing would only cost time.
    engine_->RemoveSystem(&services_->renderer());
    scenes::RegisterGameScenes(*engine_, *services_);
    engine_->scenes.LoadScene("Main");
    Frames(1);
    ASSERT_NE(scenes::CurrentMainSceneRefs(), nullptr);
  }

  ~AdSceneTest() override {
    services_.reset();
    engine_.reset();
    runner_.Stop();
    MainController::gameState = MainController::lastState = State::START;
  }

  const scenes::MainSceneRefs& refs() const { return *scenes::CurrentMainSceneRefs(); }
  MainController& mc() const { return *refs().controller; }
  ContinueFrame& frame() const { return *refs().continueFrame; }
  platform::ads::RewardBasedVideoAd& primary() const { return services_->rewardedVideo(); }
  platform::ads::SecondaryAds& secondary() const { return services_->secondaryAds(); }
  walletdev::AdsModule& adServer() const { return server_->ads(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine_->RunFrame(engine::kHeadlessFrameSeconds);
      wall.Advance(engine::kHeadlessFrameSeconds);
      if (services_->http().activeCount() > 0) services_->http().WaitForActivity(2);
      // A picture being decoded beside the frames is given the time it
      // takes, as frames at their real pace would (the largest one takes
      // seconds in the sanitizer build on a busy machine).
      for (int ms = 0; ms < 20000 && waitForDecodes && PictureDecoding(); ++ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  bool PictureDecoding() const {
    for (const platform::ads::RewardedSlot* slot : {&primary().slot(), &secondary().slot()}) {
      if (slot->load() && slot->load()->decodingPicture()) return true;
    }
    return BannerCntr::Instance && BannerCntr::Instance->decoding();
  }
  /// Off, the frames run on without waiting for the pictures' decodes.
  bool waitForDecodes = true;
  template <typename Pred>
  bool RunUntil(Pred done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
    return done();
  }

  /// Lets the start-up finish: the splash gone, the connection verified, the
  /// secondary network configured (3 s) and every filling source loaded.
  void SettleStartUp(bool expectPrimary, bool expectSecondary, bool expectBanner) {
    Frames(200);
    ASSERT_TRUE(RunUntil(
        [&] {
          return (!expectPrimary || primary().IsLoaded()) &&
                 (!expectSecondary || secondary().IsRewardedAvailable()) &&
                 (!expectBanner || BannerLoaded()) && frame().primaryHandlersAttached();
        },
        600));
  }
  bool BannerLoaded() const { return BannerCntr::Instance && BannerCntr::Instance->IsLoaded(); }

  void StartClassic() {
    Tap(refs().playClassicButton);
    ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::PLAYING; }, 60));
    Frames(30);
  }
  /// The rocket's fatal contact, as the rocket reports it.
  void Hit() { mc().CheckAndShowContinue(); }

  bool OfferShowing() const { return frame().content->activeInHierarchy(); }
  std::string Caption() const { return frame().textVideo->text; }
  platform::ads::RewardedVideoPlayer* Video() const {
    engine::GameObject* o = engine_->scenes.activeScene()->Find("Rewarded Video");
    return o ? o->GetComponent<platform::ads::RewardedVideoPlayer>() : nullptr;
  }

  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name();
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    const engine::Vec2 at =
        services_->input().viewport().CanvasToScreen(rect->WorldRect().center());
    services_->input().InjectPointerDown(at);
    Frames(1);
    services_->input().InjectPointerUp(at);
    Frames(1);
  }

  /// Watches the video on screen to its end and closes it.
  void WatchAndClose() {
    ASSERT_NE(Video(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return Video()->playedToEnd(); }, 60 * 30));
    Tap(Video()->closeButton());
  }

  engine::ManualClock wall{1'000'000.0};
  testing_support::TempDir dir_{"adverts"};
  std::unique_ptr<walletdev::WalletServer> server_;
  testsupport::BackgroundServer runner_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<scenes::GameServices> services_;
};

}  // namespace adverts_test
