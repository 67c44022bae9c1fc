/*
 * Slows the guessing of PINs and passwords by counting failures in memory. A caller first asks for
 * the remaining wait, with PinLockedFor or SignInWait, and then reports the outcome. Times are
 * passed in as seconds and must come from one clock. Fresh and CountFailure take no lock and rely
 * on their callers holding the mutex.
 */
#include "attempt_limits.h"

#include <algorithm>
#include <cctype>

namespace walletdev {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

int64_t AttemptLimits::PinLockedFor(int64_t accountId, int64_t now) {
  std::lock_guard lock(mutex_);
  auto it = pins_.find(accountId);
  if (it == pins_.end() || it->second.blockedUntil <= now) return 0;
  return it->second.blockedUntil - now;
}

int64_t AttemptLimits::PinFailed(int64_t accountId, int64_t now) {
  std::lock_guard lock(mutex_);
  Record& r = pins_[accountId];
  if (r.blockedUntil != 0 && r.blockedUntil <= now) r = {};  // a lock that ran out starts afresh
  ++r.failures;
  r.lastFailure = now;
  if (r.failures < options_.pinMaxFailures) return 0;
  // The count restarts but the record stays to carry the lock. With the defaults the fifth wrong
  // PIN returns 900.
  r.failures = 0;
  r.blockedUntil = now + options_.pinLockSeconds;
  return options_.pinLockSeconds;
}

void AttemptLimits::PinAccepted(int64_t accountId) {
  std::lock_guard lock(mutex_);
  pins_.erase(accountId);
}

AttemptLimits::Record& AttemptLimits::Fresh(std::map<std::string, Record>& table,
                                            const std::string& key, int64_t now) {
  Record& r = table[key];
  // A record is forgotten only when its last failure is old and no wait is running, so a wait
  // longer than the memory is still served in full.
  if (r.failures > 0 && now - r.lastFailure > options_.failureMemorySeconds &&
      r.blockedUntil <= now) {
    r = {};
  }
  return r;
}

void AttemptLimits::CountFailure(Record& r, int freeFailures, int64_t now) const {
  ++r.failures;
  r.lastFailure = now;
  const int past = r.failures - freeFailures;
  if (past <= 0) return;
  int64_t wait = options_.signInFirstWaitSeconds;
  // With 3 free failures, the 4th waits 2 seconds, the 5th 4 and the 11th 256; the 12th reaches
  // 512 and is cut to 300. Stopping at the limit also keeps the doubling from overflowing.
  for (int i = 1; i < past && wait < options_.signInLongestWaitSeconds; ++i) wait *= 2;
  r.blockedUntil = now + std::min(wait, options_.signInLongestWaitSeconds);
}

int64_t AttemptLimits::SignInWait(const std::string& email, const std::string& address,
                                  int64_t now) {
  std::lock_guard lock(mutex_);
  const int64_t account = Fresh(accounts_, Lower(email), now).blockedUntil - now;
  const int64_t from = Fresh(addresses_, address, now).blockedUntil - now;
  // An expired or unset block gives a negative difference, which the 0 replaces; otherwise the
  // longer wait wins.
  return std::max<int64_t>({account, from, 0});
}

void AttemptLimits::SignInFailed(const std::string& email, const std::string& address,
                                 int64_t now) {
  std::lock_guard lock(mutex_);
  CountFailure(Fresh(accounts_, Lower(email), now), options_.signInFreeFailuresPerAccount, now);
  CountFailure(Fresh(addresses_, address, now), options_.signInFreeFailuresPerAddress, now);
}

void AttemptLimits::SignInAccepted(const std::string& email) {
  std::lock_guard lock(mutex_);
  accounts_.erase(Lower(email));
}

std::string DescribeWait(int64_t seconds) {
  if (seconds < 60) return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
  // Rounds up so the stated wait is never too short: 61 seconds reads "2 minutes".
  const int64_t minutes = (seconds + 59) / 60;
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace walletdev
