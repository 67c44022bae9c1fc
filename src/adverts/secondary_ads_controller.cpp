/*
 * Sets up the secondary ad network after a delay and refills empty advert sources on demand. The
 * network's initialised signal, subscribed to while this is enabled, leads to CacheSecondaryAds,
 * which requests a video only on success. CacheAds reuses that method and reaches the other two
 * sources through their static instances.
 */
#include "adverts/secondary_ads_controller.h"

#include <cstdio>

#include "adverts/ad_mod_controller.h"
#include "adverts/banner_cntr.h"
#include "engine/log.h"

SecondaryAdsController* SecondaryAdsController::Instance = nullptr;

void SecondaryAdsController::Awake() {
  Instance = this;
}

void SecondaryAdsController::OnEnable() {
  // OnDisable drops the subscription and this check prevents a second one, so each signal is
  // handled once.
  if (sdk && !initialized_.connected()) {
    initialized_ = sdk->onInitialized.Connect([this](bool ok) { CacheSecondaryAds(ok); });
  }
}

void SecondaryAdsController::OnDisable() {
  initialized_.Disconnect();
}

void SecondaryAdsController::OnDestroy() {
  initialized_.Disconnect();
  if (Instance == this) Instance = nullptr;
}

void SecondaryAdsController::Start() {
  StartRoutine(DelayBeforeInit());
}

engine::Routine SecondaryAdsController::DelayBeforeInit() {
  co_await engine::Wait(kInitDelay);
  Init();
}

void SecondaryAdsController::Init() {
  if (!sdk) return;
  sdk->SetAutoCache(true);
  sdk->SetConsent(consent);
}

void SecondaryAdsController::CacheSecondaryAds(bool status) {
  if (!status) {
    std::puts("Secondary ad network: initialisation failed");
    std::fflush(stdout);
    return;
  }
  engine::Log::Debug("Secondary ad network initialised");
  if (sdk) sdk->CacheRewarded();
}

void SecondaryAdsController::ReInitAds() {
  if (!sdk) return;
  if (!sdk->IsInitialized()) {
    engine::Log::Debug("ReInit");
    sdk->Initialize();
  } else {
    engine::Log::Debug("Inited {}", sdk->IsRewardedAvailable() ? "True" : "False");
  }
}

void SecondaryAdsController::CacheAds() {
  if (sdk && !sdk->IsRewardedAvailable()) CacheSecondaryAds(true);
  if (BannerCntr::Instance && !BannerCntr::Instance->IsLoaded())
    BannerCntr::Instance->CacheBanner();
  // Init can be repeated: it keeps an existing close subscription and requests nothing while a
  // video is loading.
  if (AdModController::instance && !AdModController::instance->IsLoadVideo()) {
    AdModController::instance->Init();
  }
}
