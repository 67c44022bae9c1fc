/*
 * Works straight on the settings store, with no cached copy. Credit and debit read the balance,
 * write it through SetBalance and only then raise events, so listeners read the new value;
 * SetBalance alone raises none.
 */
#include "screens/currency_controller.h"

#include <limits>

#include "framework/prefs/cprefs.h"
#include "game/pref_keys.h"

engine::Event<> CurrencyController::onBalanceChanged;
engine::Event<int> CurrencyController::onBallanceIncreased;

int CurrencyController::GetBalance() {
  return CPrefs::GetInt(PrefKeys::CURRENCY, DEFAULT_CURRENCY);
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
