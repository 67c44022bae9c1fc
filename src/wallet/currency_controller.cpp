/*
 * Keeps the player's balance in the preferences and announces changes. Credits and debits read it
 * through GetBalance(), which replaces a negative stored value, and write it through
 * StoreBalance(), raising their events only afterwards so that listeners read the new balance.
 */
#include "wallet/currency_controller.h"

#include <limits>
#include <optional>
#include <string>

#include "engine/log.h"
#include "framework/prefs/cprefs.h"
#include "game/pref_keys.h"

engine::Event<> CurrencyController::onBalanceChanged;
engine::Event<int> CurrencyController::onBallanceIncreased;

int CurrencyController::GetBalance() {
  const int stored = CPrefs::GetInt(PrefKeys::CURRENCY, DEFAULT_CURRENCY);
  // No credit or debit makes a balance negative: a negative stored one is a
  // damaged or hand-edited save, and counts as the starting balance. Read
  // every frame, so said once for each such value.
  static std::optional<int> reported;
  // A good value clears the memory, so the same bad one is reported again if it returns.
  if (stored >= 0) {
    reported.reset();
    return stored;
  }
  if (reported != stored) {
    engine::Log::Error("Stored balance {} is negative; counting it as {}", stored,
                       DEFAULT_CURRENCY);
    reported = stored;
  }
  return DEFAULT_CURRENCY;
}

void CurrencyController::SetBalance(int value) {
  StoreBalance(value, {});
}

// The balance joins the caller's changes in a single Apply() call.
bool CurrencyController::StoreBalance(int value, const Changes& alongWith) {
  Changes changes = alongWith;
  changes.push_back({std::string(PrefKeys::CURRENCY), value});
  const bool committed = CPrefs::Apply(changes);
  CPrefs::Save();
  return committed;
}

// Subtracts instead of adding, as the sum could overflow: with 2147483600 stored, 100 does not
// fit.
bool CurrencyController::CanHold(int value) {
  return value <= 0 || GetBalance() <= std::numeric_limits<int>::max() - value;
}

void CurrencyController::CreditBalance(int value) {
  CreditBalance(value, {});
}

bool CurrencyController::CreditBalance(int value, const Changes& alongWith) {
  const long long sum = static_cast<long long>(GetBalance()) + value;
  const long long top = std::numeric_limits<int>::max();
  const bool committed = StoreBalance(static_cast<int>(sum > top ? top : sum), alongWith);
  onBalanceChanged.Invoke();
  // Passes the full credit, even when the stored sum was capped.
  onBallanceIncreased.Invoke(value);
  return committed;
}

bool CurrencyController::DebitBalance(int value) {
  return DebitBalance(value, {});
}

bool CurrencyController::DebitBalance(int value, const Changes& alongWith) {
  const int balance = GetBalance();
  if (value > balance) return false;
  StoreBalance(balance - value, alongWith);
  onBalanceChanged.Invoke();
  return true;
}
