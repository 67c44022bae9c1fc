#pragma once
// Deployment settings: everything that differs between a local development
// build and a release (service addresses, ad and leaderboard identifiers, store
// and legal pages). They come from one JSON file chosen with --config; stored
// settings hold only the player's progress and choices.
#include <string>

namespace platform {

struct DeploymentSettings {
  // Rewards-wallet service.
  /// Scheme and host of the wallet service, for example "https://127.0.0.1:8443".
  std::string walletBaseUrl;
  /// The game's application identifier as registered with the wallet service.
  std::string appBundleId;
  /// CA bundle to verify the wallet service and the probe against; empty means
  /// the system's CAs.
  std::string caFile;
  /// HTTP limits: seconds to connect, seconds without progress before a
  /// transfer is abandoned, seconds a whole request may take however slowly
  /// its bytes arrive, and the largest reply body accepted.
  int httpConnectTimeoutSeconds = 0;
  int httpStallTimeoutSeconds = 0;
  int httpRequestTimeoutSeconds = 0;
  long httpMaxBodyBytes = 0;

  /// Address whose successful answer counts as a verified connection.
  std::string connectivityProbeUrl;
  /// Seconds a connectivity answer is trusted before it is checked again.
  int connectivityCacheSeconds = 0;

  // Advertising and game services.
  std::string primaryRewardedUnitId;
  std::string secondaryAppId;
  std::string secondaryAppSignature;
  std::string leaderboardId;

  // Pages opened outside the game.
  /// Store page address; a package id is appended to it.
  std::string storePageBase;
  /// The game's package id in the store.
  std::string storePackageId;
  /// The framework maker's developer page.
  std::string developerPageUrl;
  std::string privacyPolicyUrl;
  std::string termsUrl;
  /// Pages of the wallet service offered from the wallet screens.
  std::string walletSignUpUrl;
  std::string walletHomeUrl;
  /// The wallet app's store pages offered by the sign-in panel and by the
  /// PIN panel (they may name different store entries).
  std::string walletLoginStorePage;
  std::string walletPinStorePage;
};

}  // namespace platform
