#pragma once
// One line for the player when the online services cannot be reached, and one
// when they answer again: every request that fails to reach its host says why
// in the developer's log, but the terminal hears of each host once per outage,
// not once per request, whichever HTTP client (the frame's, the connection
// probe's own) met it.
#include <string>

namespace platform {

class ReachabilityNotice {
 public:
  /// A request to `url` ended: it reached its host or not, with `error`.
  void Heard(const std::string& url, bool reachedHost, const std::string& error);

  /// "https://host:port" of an address (as written, without a path).
  static std::string HostOf(const std::string& url);
};

}  // namespace platform
