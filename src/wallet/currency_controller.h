#pragma once
// The one balance of the game, stored under "coins": rubies and wallet
// exchanges credit it, the character shop spends it. Players see it as stars.
// Every write is flushed to disk before the call returns, so a credit that
// was announced is never lost.
#include <vector>

#include "engine/event.h"
#include "platform/settings/settings_store.h"

class CurrencyController {
 public:
  static constexpr int DEFAULT_CURRENCY = 0;
  /// Other stored changes that must land together with a change of balance.
  using Changes = std::vector<platform::SettingsStore::Change>;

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
  /// Adds `value` and makes `alongWith` in the same transaction, so a crash
  /// leaves both or neither. Returns whether the transaction is committed.
  static bool CreditBalance(int value, const Changes& alongWith);
  /// Whether the balance can take `value` more without reaching past the
  /// top of the int range.
  static bool CanHold(int value);
  /// Takes `value` when the balance covers it and returns true; otherwise
  /// changes nothing and returns false.
  static bool DebitBalance(int value);
  /// As DebitBalance, with `alongWith` made in the same transaction as the
  /// debit (a purchase and what it bought).
  static bool DebitBalance(int value, const Changes& alongWith);

 private:
  /// Stores the balance `value` with `alongWith` in one transaction and
  /// flushes the settings to disk.
  static bool StoreBalance(int value, const Changes& alongWith);
};
