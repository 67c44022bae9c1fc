#pragma once
// The ad networks' side of the local services: rewarded-video fills for the
// primary and the secondary network, the creatives' pictures and the
// click-through page. How each network behaves (fill, latency, failure) is a
// setting of the server, so tests and demos can make a network empty, slow or
// broken, and change it while the server runs.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server_module.h"

namespace httplib {
class SSLServer;
}

namespace walletdev {

/// How a network misbehaves, on purpose.
enum class AdFailure {
  kNone,
  /// Every request is refused with 503.
  kError,
  /// The fill reply is not JSON.
  kBadJson,
  /// The creative's picture is not a PNG.
  kNotPng,
  /// The creative's picture is a PNG wider than any screen should take.
  kHugePicture,
  /// Requests are held open without a byte of answer.
  kSilent,
};

std::optional<AdFailure> ParseAdFailure(std::string_view name);
std::string_view AdFailureName(AdFailure failure);

struct AdNetworkSettings {
  /// A rewarded request is answered with a creative; otherwise "no fill".
  bool fill = true;
  /// With `fill`, the share of rewarded requests that get a creative, as a
  /// real network fills only some; the others answer "no fill". Which ones
  /// follows from the request's number, so runs against the server repeat.
  int fillPercent = 100;
  /// Milliseconds every request of this network waits before its answer.
  int latencyMs = 0;
  AdFailure failure = AdFailure::kNone;
  /// Length of the rewarded video, in seconds.
  double videoSeconds = 5.0;
  /// Reward granted for watching a video to the end.
  int rewardAmount = 1;
  /// The creative's picture is the largest a client takes (2304 x 4096
  /// pixels), as a careless advertiser's would be.
  bool largestPicture = false;
};

struct AdsModuleOptions {
  AdNetworkSettings primary;
  AdNetworkSettings secondary;
};

class AdsModule {
 public:
  static constexpr const char* kPrimary = "primary";
  static constexpr const char* kSecondary = "secondary";

  explicit AdsModule(AdsModuleOptions options = {});
  ~AdsModule();
  AdsModule(const AdsModule&) = delete;
  AdsModule& operator=(const AdsModule&) = delete;

  /// Adds the module's routes (all under /ads/v1/) to `server`; each
  /// handler calls `observe` first.
  void Register(httplib::SSLServer& server, const ObserveRequest& observe = {});
  /// Scheme, host and port the addresses in replies point at: the server's
  /// own, never a request's Host header.
  void SetOrigin(std::string origin);
  /// Changes how `network` behaves from the next request on. Safe from any
  /// thread. False for an unknown network.
  bool SetNetwork(std::string_view network, const AdNetworkSettings& settings);
  std::optional<AdNetworkSettings> Network(std::string_view network) const;
  /// Rewarded requests answered so far for `network` (fills and no fills).
  int RewardedRequests(std::string_view network) const;
  /// Lets every held (slow or silent) request go; later ones are not held.
  void Stop();

 private:
  AdNetworkSettings* Find(std::string_view network);
  /// Waits up to `ms` unless the module stops first; false when it stopped.
  bool Hold(int ms);

  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  AdsModuleOptions options_;
  int primaryRequests_ = 0;
  int secondaryRequests_ = 0;
  std::string origin_ = "https://127.0.0.1";
  std::string primaryPng_;
  std::string secondaryPng_;
  std::string hugePng_;
  /// Made on first use: encoding it takes a while.
  std::string largestPng_;
};

}  // namespace walletdev
