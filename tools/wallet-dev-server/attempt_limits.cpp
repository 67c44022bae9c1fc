/*
 * Counts wrong PINs and failed sign-ins and turns the counts into times before which further tries
 * have to wait. PIN records go through LoadPin and StorePin, to a table or a map; sign-in records
 * sit in two maps and are reached through Fresh, which clears stale ones. The public methods take
 * the one mutex and the private helpers rely on it being held. Asking for a wait counts nothing:
 * callers report each outcome separately, with times in seconds on one clock.
 */
#include "attempt_limits.h"

#include <algorithm>
#include <cctype>

namespace walletdev {
namespace {

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

constexpr const char* kPinSchema =
    "CREATE TABLE IF NOT EXISTS pin_attempts("
    " account_id INTEGER PRIMARY KEY, failures INTEGER NOT NULL,"
    " last_failure INTEGER NOT NULL, blocked_until INTEGER NOT NULL);";

}  // namespace

AttemptLimits::AttemptLimits(AttemptLimitsOptions options, const std::string& dbPath)
    : options_(options) {
  if (!dbPath.empty()) file_ = std::make_unique<SqliteFile>(dbPath, kPinSchema);
}

AttemptLimits::Record AttemptLimits::LoadPin(int64_t accountId) {
  if (!file_) {
    auto it = pins_.find(accountId);
    return it == pins_.end() ? Record{} : it->second;
  }
  Statement s(file_->get(),
              "SELECT failures, last_failure, blocked_until FROM pin_attempts"
              " WHERE account_id = ?1");
  s.Bind(1, accountId);
  // No row reads as a zeroed record: no failures and no lock.
  if (!s.Step()) return {};
  return {static_cast<int>(s.Int(0)), s.Int(1), s.Int(2)};
}

void AttemptLimits::StorePin(int64_t accountId, const Record& r) {
  // A record without failures or lock means the same as no record, so it is removed instead of
  // stored.
  const bool clear = r.failures == 0 && r.blockedUntil == 0;
  if (!file_) {
    if (clear) {
      pins_.erase(accountId);
    } else {
      pins_[accountId] = r;
    }
    return;
  }
  if (clear) {
    Statement s(file_->get(), "DELETE FROM pin_attempts WHERE account_id = ?1");
    s.Bind(1, accountId);
    s.Step();
    return;
  }
  Statement s(file_->get(),
              "INSERT OR REPLACE INTO pin_attempts(account_id, failures, last_failure,"
              " blocked_until) VALUES(?1, ?2, ?3, ?4)");
  s.Bind(1, accountId).Bind(2, r.failures).Bind(3, r.lastFailure).Bind(4, r.blockedUntil);
  s.Step();
}

int64_t AttemptLimits::PinLockedFor(int64_t accountId, int64_t now) {
  std::lock_guard lock(mutex_);
  const Record r = LoadPin(accountId);
  return r.blockedUntil <= now ? 0 : r.blockedUntil - now;
}

int64_t AttemptLimits::PinFailed(int64_t accountId, int64_t now) {
  std::lock_guard lock(mutex_);
  Record r = LoadPin(accountId);
  if (r.blockedUntil != 0 && r.blockedUntil <= now) r = {};  // a lock that ran out starts afresh
  ++r.failures;
  r.lastFailure = now;
  int64_t locked = 0;
  // With the defaults, a fifth failure at 1000 stores failures 0 and blockedUntil 1900, and
  // returns 900. PIN failures do not age: lastFailure is stored but not consulted here.
  if (r.failures >= options_.pinMaxFailures) {
    r.failures = 0;
    r.blockedUntil = now + options_.pinLockSeconds;
    locked = options_.pinLockSeconds;
  }
  StorePin(accountId, r);
  return locked;
}

void AttemptLimits::PinAccepted(int64_t accountId) {
  std::lock_guard lock(mutex_);
  StorePin(accountId, {});
}

AttemptLimits::Record& AttemptLimits::Fresh(std::map<std::string, Record>& table,
                                            const std::string& key, int64_t now) {
  Record& r = table[key];
  // A running wait keeps its record even when the last failure is old. With the default 900
  // seconds, a failure at 1000 still counts at 1900 and is dropped at 1901.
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
  // With 3 free failures and a first wait of 2, the fourth failure waits 2 seconds, the fifth 4,
  // the eleventh 256, and the twelfth 300 instead of 512. Stopping at the longest wait also keeps
  // the doubling from overflowing.
  for (int i = 1; i < past && wait < options_.signInLongestWaitSeconds; ++i) wait *= 2;
  r.blockedUntil = now + std::min(wait, options_.signInLongestWaitSeconds);
}

int64_t AttemptLimits::SignInWait(const std::string& email, int64_t now) {
  std::lock_guard lock(mutex_);
  return std::max<int64_t>(Fresh(accounts_, Lower(email), now).blockedUntil - now, 0);
}

int64_t AttemptLimits::AddressWait(const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  return std::max<int64_t>(Fresh(addresses_, address, now).blockedUntil - now, 0);
}

bool AttemptLimits::AccountHasFailed(const std::string& email, int64_t now) {
  std::lock_guard lock(mutex_);
  return Fresh(accounts_, Lower(email), now).failures > 0;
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
  // Rounds up, so nobody is told too short a wait: 60 seconds gives 1 minute, 61 gives 2.
  const int64_t minutes = (seconds + 59) / 60;
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace walletdev
