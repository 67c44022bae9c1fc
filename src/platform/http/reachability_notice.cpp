/*
 * Logs one line when a host first fails to answer and one when it answers again, using a set of
 * hosts shared across the process under one mutex.
 */
#include "platform/http/reachability_notice.h"

#include <mutex>
#include <unordered_set>

#include "engine/log.h"
#include "engine/outside_text.h"

namespace platform {
namespace {

// The hosts said to be out of reach, shared by every client in the process.
struct Unreachable {
  std::mutex mutex;
  std::unordered_set<std::string> hosts;
};

Unreachable& Shared() {
  static Unreachable shared;
  return shared;
}

}  // namespace

std::string ReachabilityNotice::HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  return url.substr(0, url.find_first_of("/?#", start));
}

void ReachabilityNotice::Heard(const std::string& url, bool reachedHost, const std::string& error) {
  const std::string host = HostOf(url);
  Unreachable& shared = Shared();
  std::lock_guard lock(shared.mutex);
  if (reachedHost) {
    if (shared.hosts.erase(host) > 0) {
      engine::Log::Info("online services: {} answers again", engine::LogSafe(host));
    }
    return;
  }
  // An empty error leaves the set untouched; a failed insert means this outage was already logged.
  if (error.empty() || !shared.hosts.insert(host).second) return;
  engine::Log::Info(
      "online services: {} cannot be reached ({}); the game goes on without it and tries again "
      "later",
      engine::LogSafe(host), error);
}

}  // namespace platform
