#pragma once
// The one balance of the game, stored under "coins": rubies and wallet
// exchanges credit it, the character shop spends it. Players see it as stars.
// Every write is flushed to disk before the call returns, so a credit that
// was announced is never lost.
#include "engine/event.h"

class CurrencyController {
 public:
  static constexpr int DEFAULT_CURRENCY = 0;

  /// After every credit and every successful debit.
  static engine::Event<> onBalanceChanged;
  /// After every credit, with the amount credited.
  static engine::Event<int> onBallanceIncreased;

  /// The stored balance; DEFAULT_CURRENCY when nothing is stored or the
  /// stored one is negative.
  static int GetBalance();
  /// Stores `value` and flushes the settings to disk.
  static void SetBalance(int value);
  /// Adds `value`; a balance at the top of the int range stays there instead
  /// of wrapping round to a negative one.
  static void CreditBalance(int value);
  /// Takes `value` when the balance covers it and returns true; otherwise
  /// changes nothing and returns false.
  static bool DebitBalance(int value);
};
