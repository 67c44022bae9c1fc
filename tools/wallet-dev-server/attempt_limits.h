#pragma once
// Limits on guessing: a wallet PIN locks after a few wrong tries in a row, and
// failed sign-ins are slowed, per account and per address, with a wait that
// doubles with each failure past a few free ones. PIN counts and locks are
// kept in the server's database, so a restart does not lift them; sign-in
// counts are kept in memory. Safe to use from the service's worker threads.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sqlite_statement.h"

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
  /// `dbPath`: the server's database, where PIN counts and locks are kept
  /// (empty: in memory). Throws std::runtime_error when it cannot be opened.
  explicit AttemptLimits(AttemptLimitsOptions options = {}, const std::string& dbPath = {});

  /// Seconds the account's PIN stays locked from `now`; 0 when it is not.
  int64_t PinLockedFor(int64_t accountId, int64_t now);
  /// Counts a wrong PIN; returns the lock's seconds when this one locked it.
  int64_t PinFailed(int64_t accountId, int64_t now);
  void PinAccepted(int64_t accountId);

  /// Seconds to wait before a sign-in for this account is looked at; 0 when
  /// it may go ahead. The account's own failures only: see AddressWait.
  int64_t SignInWait(const std::string& email, int64_t now);
  /// Seconds failures from `address` have to wait. Many players may share
  /// an address, so this never holds up the right password of an account
  /// that has not failed itself (see AccountHasFailed).
  int64_t AddressWait(const std::string& address, int64_t now);
  /// The account has failed sign-ins it has not yet made up for.
  bool AccountHasFailed(const std::string& email, int64_t now);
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

  Record LoadPin(int64_t accountId);
  void StorePin(int64_t accountId, const Record& r);

  AttemptLimitsOptions options_;
  std::mutex mutex_;
  // PIN records: in the database when there is one, else here.
  std::unique_ptr<SqliteFile> file_;
  std::map<int64_t, Record> pins_;
  std::map<std::string, Record> accounts_;
  std::map<std::string, Record> addresses_;
};

/// "Please wait 2 minutes" style wording for a wait of `seconds`.
std::string DescribeWait(int64_t seconds);

}  // namespace walletdev
