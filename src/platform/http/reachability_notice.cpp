#include "platform/http/reachability_notice.h"

#include "engine/log.h"
#include "engine/outside_text.h"

namespace platform {

std::string ReachabilityNotice::HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  return url.substr(0, url.find_first_of("/?#", start));
}

void ReachabilityNotice::Heard(const std::string& url, bool reachedHost, const std::string& error) {
  const std::string host = HostOf(url);
  if (reachedHost) {
    if (unreachable_.erase(host) > 0) {
      engine::Log::Info("online services: {} answers again", engine::LogSafe(host));
    }
    return;
  }
  if (error.empty() || !unreachable_.insert(host).second) return;
  engine::Log::Info(
      "online services: {} cannot be reached ({}); the game goes on without it and tries again "
      "later",
      engine::LogSafe(host), error);
}

}  // namespace platform
