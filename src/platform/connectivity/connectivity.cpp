/*
 * Answers connectivity questions from remembered times rather than from a request. With a probe
 * address set, Tick first collects a finished answer, then starts a probe if none is out and the
 * last one has aged enough. In a replay the tap supplies answers and only servedOut_ is raised.
 * The queries measure age against the time of the last Tick.
 */
#include "platform/connectivity/connectivity.h"

#include "engine/log.h"

namespace platform {

Connectivity::Connectivity(HttpClient& http, std::string probeUrl, double cacheSeconds,
                           std::unique_ptr<DeviceNetwork> device)
    : probeUrl_(std::move(probeUrl)),
      cacheSeconds_(cacheSeconds > 0 ? cacheSeconds : kDefaultCacheSeconds),
      device_(device ? std::move(device) : MakeSystemDeviceNetwork()) {
  if (probeUrl_.empty()) {
    engine::Log::Error("no connectivity probe address; never verified");
  } else {
    probe_ = std::make_unique<ConnectivityProbe>(http, probeUrl_);
  }
}

Connectivity::Connectivity(HttpClient& http, const DeploymentSettings& settings)
    : Connectivity(http, settings.connectivityProbeUrl, settings.connectivityCacheSeconds) {}

void Connectivity::Tick(double nowSeconds) {
  now_ = nowSeconds;
  if (!probe_) return;
  Collect();
  if (probing()) return;
  // Failures wait as long as successes: with 5 cache seconds the next probe is due 2.5 seconds
  // after the last ended. The starting value of -1 makes the first one due at once.
  bool due = lastProbeEndedAt_ < 0 || now_ - lastProbeEndedAt_ >= cacheSeconds_ / 2;
  if (!due) return;
  if (served()) {
    servedOut_ = true;
  } else {
    probe_->Start();
  }
}

void Connectivity::Collect() {
  bool ok = false;
  if (served()) {
    // A recorded answer is asked for only after an earlier Tick marked a probe as out.
    if (!servedOut_ || !tap_->TakeProbeAnswer(ok, servedError_)) return;
    servedOut_ = false;
  } else {
    if (!probe_->TakeAnswer(ok)) return;
    if (tap_) tap_->ProbeAnswered(ok, probe_->error());
  }
  const std::string& error = served() ? servedError_ : probe_->error();
  lastProbeEndedAt_ = now_;
  if (ok) {
    lastSuccessAt_ = now_;
    loggedFailure_.clear();
  } else if (error != loggedFailure_) {
    loggedFailure_ = error;
    engine::Log::Debug("connectivity probe failed: {}", loggedFailure_);
  }
}

bool Connectivity::HasVerifiedConnection() const {
  return Fresh(lastSuccessAt_, now_, cacheSeconds_);
}

bool Connectivity::IsReachable() const {
  if (HasVerifiedConnection()) return true;  // an answer proves a network
  if (!Fresh(deviceAskedAt_, now_, kDeviceStateSeconds)) {
    deviceOnline_ = device_->HasNetwork();
    deviceAskedAt_ = now_;
  }
  return deviceOnline_;
}

}  // namespace platform
