#pragma once
// Limits on guessing: a wallet PIN locks after a few wrong tries in a row, and
// failed sign-ins are slowed, per account and per address, with a wait that
// doubles with each failure past a few free ones. Kept in memory; safe to use
// from the service's worker threads.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace walletdev {

struct AttemptLimitsOptions {
  int pinMaxFailures = 5;
  int64_t pinLockSeconds = 15 * 60;
  /// Failed sign-ins allowed before waits begin, per account and per address
  /// (an address may serve several players, so it gets more).
  int signInFreeFailuresPerAccount = 3;
  int signInFreeFailuresPerAddress = 10;
  int64_t signInFirstWaitSeconds = 2;
  int64_t signInLongestWaitSeconds = 5 * 60;
  /// Failures older than this are forgotten.
  int64_t failureMemorySeconds = 15 * 60;
};

class AttemptLimits {
 public:
  explicit AttemptLimits(AttemptLimitsOptions options = {}) : options_(options) {}

  /// Seconds the account's PIN stays locked from `now`; 0 when it is not.
  int64_t PinLockedFor(int64_t accountId, int64_t now);
  /// Counts a wrong PIN; returns the lock's seconds when this one locked it.
  int64_t PinFailed(int64_t accountId, int64_t now);
  void PinAccepted(int64_t accountId);

  /// Seconds to wait before a sign-in for this account from this address is
  /// looked at; 0 when it may go ahead.
  int64_t SignInWait(const std::string& email, const std::string& address, int64_t now);
  void SignInFailed(const std::string& email, const std::string& address, int64_t now);
  /// A right password clears the account's count (not the address's).
  void SignInAccepted(const std::string& email);

 private:
  struct Record {
    int failures = 0;
    int64_t lastFailure = 0;
    int64_t blockedUntil = 0;
  };
  Record& Fresh(std::map<std::string, Record>& table, const std::string& key, int64_t now);
  void CountFailure(Record& r, int freeFailures, int64_t now) const;

  AttemptLimitsOptions options_;
  std::mutex mutex_;
  std::map<int64_t, Record> pins_;
  std::map<std::string, Record> accounts_;
  std::map<std::string, Record> addresses_;
};

/// "Please wait 2 minutes" style wording for a wait of `seconds`.
std::string DescribeWait(int64_t seconds);

}  // namespace walletdev
