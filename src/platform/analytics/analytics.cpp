#include "platform/analytics/analytics.h"

#include "engine/log.h"
#include "platform/http/http_client.h"

namespace platform {

Analytics::Analytics(HttpClient& http, std::string baseUrl, std::string appId)
    : http_(http), appId_(std::move(appId)) {
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  // With trailing slashes gone, a base ending in "/" or "//" gives the same address as one
  // without.
  url_ = baseUrl + "/analytics/v1/events";
}

Analytics::~Analytics() = default;

void Analytics::LogEvent(const std::string& name) {
  engine::Log::Debug("analytics event {}", name);
  sending_.push_back({name, http_.PostForm(url_, {{"name", name}, {"app", appId_}})});
}

void Analytics::PollEvents(engine::Engine& /*engine*/) {
  std::erase_if(sending_, [](const Sending& s) {
    if (!s.request->done()) return false;
    if (s.request->failed()) {
      // A service that cannot be reached is said once by the HTTP client; a
      // refusal from one that answered is a fault of its own.
      engine::Log::Write(
          s.request->reachedHost() ? engine::LogLevel::kError : engine::LogLevel::kDebug,
          fmt::format("analytics event {} not delivered: {}", s.name, s.request->error()));
    }
    return true;
  });
}

}  // namespace platform
