// Stored values outside what the game can make (a damaged or hand-edited
// save) are played as the nearest sound value, and said once in the log for
// each such value however often the game reads it.
#include <gtest/gtest.h>

#include <string>

#include "framework/prefs/cprefs.h"
#include "game/pref_keys.h"
#include "game/vantorel_utils.h"
#include "platform/settings/settings_store.h"
#include "platform/test_support.h"
#include "track/const.h"
#include "wallet/currency_controller.h"

namespace {

using testing_support::LogCapture;

class StoredValueChecks : public ::testing::Test {
 protected:
  void SetUp() override { CPrefs::Bind(store_.get()); }
  void TearDown() override { CPrefs::Bind(nullptr); }

  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::InMemory();
};

TEST_F(StoredValueChecks, ANegativeBalanceCountsAsTheStartingOneAndIsSaidOnce) {
  const std::string key(PrefKeys::CURRENCY);
  store_->SetInt(key, -493);
  {
    LogCapture log;
    for (int frame = 0; frame < 120; ++frame) {
      EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
    }
    EXPECT_EQ(log.ErrorCount(), 1) << log.All();
    EXPECT_TRUE(log.HasError("-493")) << log.All();
    // Nothing can be bought on it, and a credit starts from the starting balance.
    EXPECT_FALSE(CurrencyController::DebitBalance(1));
    CurrencyController::CreditBalance(10);
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_EQ(store_->GetInt(key), 10);
    EXPECT_EQ(log.ErrorCount(), 1) << log.All();
  }
  // Another bad value is said again, once.
  store_->SetInt(key, -1);
  LogCapture log;
  for (int frame = 0; frame < 10; ++frame) CurrencyController::GetBalance();
  EXPECT_EQ(log.ErrorCount(), 1) << log.All();
}

TEST_F(StoredValueChecks, AChallengeLevelOutsideTheTableIsSaidOnceUntilItChanges) {
  const int last = static_cast<int>(Const::Levels.size());
  struct Case {
    int stored;
    int played;
    int lines;
  };
  // Read 120 times each, in this order: the same bad value is said once, a
  // new one again, a sound one never (and after it the old bad one is news).
  const Case cases[] = {{999, last, 1}, {999, last, 0}, {-5, 1, 1}, {3, 3, 0}, {-5, 1, 1}};
  for (const Case& c : cases) {
    store_->SetInt("challenge_level", c.stored);
    LogCapture log;
    for (int frame = 0; frame < 120; ++frame) {
      ASSERT_EQ(Vantorel::Utils::GetChallengeLevel(), c.played) << c.stored;
    }
    EXPECT_EQ(log.ErrorCount(), c.lines) << c.stored << "\n" << log.All();
  }
}

}  // namespace
