#include "platform/connectivity/connectivity.h"

#include "engine/log.h"

namespace platform {

Connectivity::Connectivity(HttpClient& http, std::string probeUrl, double cacheSeconds,
                           std::unique_ptr<DeviceNetwork> device)
    : http_(http),
      probeUrl_(std::move(probeUrl)),
      cacheSeconds_(cacheSeconds > 0 ? cacheSeconds : kDefaultCacheSeconds),
      device_(device ? std::move(device) : MakeSystemDeviceNetwork()) {
  if (probeUrl_.empty()) engine::Log::Error("no connectivity probe address; never verified");
}

Connectivity::Connectivity(HttpClient& http, const DeploymentSettings& settings)
    : Connectivity(http, settings.connectivityProbeUrl, settings.connectivityCacheSeconds) {}

void Connectivity::Tick(double nowSeconds) {
  now_ = nowSeconds;
  Collect();
  if (probe_ || probeUrl_.empty()) return;
  bool due = lastProbeEndedAt_ < 0 || now_ - lastProbeEndedAt_ >= cacheSeconds_ / 2;
  if (due) probe_ = http_.Get(probeUrl_);
}

void Connectivity::Collect() {
  if (!probe_ || !probe_->done()) return;
  lastProbeEndedAt_ = now_;
  if (probe_->ok()) lastSuccessAt_ = now_;
  if (!probe_->ok()) engine::Log::Debug("connectivity probe failed: {}", probe_->error());
  probe_.reset();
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
