#pragma once
// Whether the device can talk to our services, answered at once from a cache
// that a background probe keeps fresh, so no frame ever waits on the network.
//
// A "verified connection" is a successful request to the probe address that
// ended less than `cacheSeconds` ago. "Reachable" (a network of any kind) is
// the device's own state, asked of the system at most once a second: our
// wallet host being down does not make the device offline.
// A new probe starts once the last one is half its trusted age old, so a good
// connection reads as verified without a gap.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/config/deployment_settings.h"
#include "platform/connectivity/connectivity_answer_tap.h"
#include "platform/connectivity/connectivity_probe.h"
#include "platform/connectivity/device_network.h"
#include "platform/http/http_client.h"

namespace platform {

class Connectivity final : public engine::EngineSystem {
 public:
  static constexpr double kDefaultCacheSeconds = 5.0;

  /// Seconds the device's network state is trusted before it is asked again.
  static constexpr double kDeviceStateSeconds = 1.0;

  /// `cacheSeconds` <= 0 uses kDefaultCacheSeconds; no `device`: the system's.
  Connectivity(HttpClient& http, std::string probeUrl, double cacheSeconds,
               std::unique_ptr<DeviceNetwork> device = nullptr);
  Connectivity(HttpClient& http, const DeploymentSettings& settings);

  /// Takes the engine's unscaled time (it runs on through a pause).
  void PollEvents(engine::Engine& engine) override { Tick(engine.time.unscaledTime); }
  /// Records the time, takes a probe's answer if one has come, and sends a
  /// probe when the answer is getting old.
  void Tick(double nowSeconds);

  bool HasVerifiedConnection() const;
  /// The device has a network of any kind.
  bool IsReachable() const;
  /// A probe is out: sent, and its answer not taken by a Tick yet.
  bool probing() const { return probe_ && (served() ? servedOut_ : probe_->out()); }
  /// Where the probe's answers pass for a recording or come from in a replay
  /// (see connectivity_answer_tap.h); nullptr: from the probe. Not owned.
  void SetAnswerTap(ConnectivityAnswerTap* tap) { tap_ = tap; }
  double cacheSeconds() const { return cacheSeconds_; }

 private:
  void Collect();
  bool served() const { return tap_ && tap_->ServesAnswers(); }
  static bool Fresh(double at, double now, double life) { return at >= 0 && now - at <= life; }

  std::string probeUrl_;
  double cacheSeconds_;
  std::unique_ptr<ConnectivityProbe> probe_;  // none without an address
  // The failure last logged: a probe failing the same way again is not
  // logged again.
  std::string loggedFailure_;
  double now_ = 0;
  double lastProbeEndedAt_ = -1;
  double lastSuccessAt_ = -1;
  std::unique_ptr<DeviceNetwork> device_;
  mutable bool deviceOnline_ = false;
  mutable double deviceAskedAt_ = -1;
  ConnectivityAnswerTap* tap_ = nullptr;
  // A replay's probe "out": due and sent in the recorded run, its recorded
  // answer not taken yet.
  bool servedOut_ = false;
  std::string servedError_;
};

}  // namespace platform
