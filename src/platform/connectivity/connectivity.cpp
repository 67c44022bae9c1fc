#include "platform/connectivity/connectivity.h"

#include "engine/log.h"

namespace platform {

Connectivity::Connectivity(HttpClient& http, std::string probeUrl, double cacheSeconds)
    : http_(http),
      probeUrl_(std::move(probeUrl)),
      cacheSeconds_(cacheSeconds > 0 ? cacheSeconds : kDefaultCacheSeconds) {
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
  if (probe_->reachedHost()) lastReachedAt_ = now_;
  if (!probe_->ok()) engine::Log::Debug("connectivity probe failed: {}", probe_->error());
  probe_.reset();
}

bool Connectivity::HasVerifiedConnection() const {
  return Fresh(lastSuccessAt_, now_, cacheSeconds_);
}

bool Connectivity::IsReachable() const {
  return HasVerifiedConnection() || Fresh(lastReachedAt_, now_, cacheSeconds_);
}

}  // namespace platform
