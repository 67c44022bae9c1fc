#include "screens/currency_controller.h"

#include <limits>
#include <optional>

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
  CPrefs::SetInt(PrefKeys::CURRENCY, value);
  CPrefs::Save();
}

void CurrencyController::CreditBalance(int value) {
  // Summed in a wider type: 2147483600 + 100 would overflow an int and is stored as 2147483647.
  const long long sum = static_cast<long long>(GetBalance()) + value;
  const long long top = std::numeric_limits<int>::max();
  SetBalance(static_cast<int>(sum > top ? top : sum));
  onBalanceChanged.Invoke();
  onBallanceIncreased.Invoke(value);
}

bool CurrencyController::DebitBalance(int value) {
  const int balance = GetBalance();
  if (value > balance) return false;
  SetBalance(balance - value);
  onBalanceChanged.Invoke();
  return true;
}
