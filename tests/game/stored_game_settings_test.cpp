/*
 * Checks two separate things: how a group number is parsed out of an object name, and how game
 * settings survive the trip through CPrefs into a settings store. The parsing test is a plain
 * table and needs no fixture. The storage tests share a fixture that opens a store in a temporary
 * directory and binds CPrefs to it, so values written through Utils and LevelController can be
 * read back either through the same helpers or straight from the store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/prefs/cprefs.h"
#include "game/level_controller.h"
#include "game/pref_keys.h"
#include "game/vantorel_utils.h"
#include "platform/settings/settings_store.h"
#include "platform/test_support.h"

namespace {

using Vantorel::Utils;

struct GroupNameCase {
  std::string name;
  int index;
};

TEST(GetGroupObIndex, ReadsTheNumberOnlyFromExactlyTwoWhitespaceSeparatedPieces) {
  const GroupNameCase cases[] = {
      {"Group 7", 7},
      {"Group 12", 12},
      {" 5", 5},  // the first piece is empty
      {"Group\t3", 3},
      {"Group\n4", 4},
      {"Group -2", -2},
      {"Group +8", 8},
      {"Group 007", 7},
      {"Group 2147483647", 2147483647},
      {"Group -2147483648", -2147483647 - 1},
      {"Group 2147483648", 0},  // out of 32-bit range
      {"Group -2147483649", 0},
      {"Group 99999999999999999999", 0},
      {"Group7", 0},  // one piece
      {"Group", 0},
      {"", 0},
      {"Group  7", 0},  // two blanks: three pieces
      {"Group 7 extra", 0},
      {"Group 7 ", 0},  // trailing blank: an empty third piece
      {"Group seven", 0},
      {"Group 7a", 0},
      {"Group 1.5", 0},
      {"Group +", 0},
      {"Group -", 0},
      {"Group +-3", 0},
      {"Group ", 0},  // second piece empty
  };
  for (const auto& c : cases) {
    // The name is quoted in the failure text so that empty names and trailing blanks stay visible.
    EXPECT_EQ(Utils::GetGroupObIndex(c.name), c.index) << '"' << c.name << '"';
  }
}

// The member order matters: dir_ must exist before store_ opens a file in it, and store_ is
// destroyed before the directory. TearDown unbinds CPrefs while the store is still alive, so no
// pointer to a destroyed store is left behind.
class StoredGameSettings : public ::testing::Test {
 protected:
  void SetUp() override { CPrefs::Bind(store_.get()); }
  void TearDown() override { CPrefs::Bind(nullptr); }

  testing_support::TempDir dir_{"stored-game-settings"};
  std::unique_ptr<platform::SettingsStore> store_ =
      platform::SettingsStore::Open(dir_.File("settings.db"));
};

TEST_F(StoredGameSettings, FreshInstallDefaults) {
  EXPECT_EQ(Utils::GetGameMode(), Utils::CLASSIC_MODE);
  EXPECT_EQ(Utils::GetChallengeLevel(), 1);
  EXPECT_EQ(Utils::GetBestScore(), 0);
  EXPECT_EQ(LevelController::GetCurrentLevel(), 1);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 1);
  EXPECT_EQ(LevelController::GetMovedLevel(), 1);
  // With nothing stored for level 4, the second argument comes back as the default.
  EXPECT_EQ(LevelController::GetNumStar(4, 7), 7);
}

TEST_F(StoredGameSettings, WritesAreSeenAtOnceUnderTheirStoredKeys) {
  Utils::SetGameMode(Utils::CHALLENGE_MODE);
  EXPECT_EQ(Utils::GetGameMode(), 1);
  Utils::SetChallengeLevel(51);
  Utils::SetBestScore(5);
  Utils::SetBestScore(3);  // no comparison: the caller decides
  LevelController::SetCurrentLevel(12);
  LevelController::SetUnlockLevel(9);
  LevelController::SetMovedLevel(4);
  LevelController::SetNumStar(12, 2);

  // Reading the store directly pins the literal key names; a renamed key would still pass a check
  // made through the helpers alone, yet lose values already saved.
  EXPECT_EQ(store_->GetInt("game_mode"), 1);
  EXPECT_EQ(store_->GetInt("challenge_level"), 51);
  EXPECT_EQ(store_->GetInt("best_scored"), 3);
  EXPECT_EQ(store_->GetInt(PrefKeys::CURRENT_LEVEL), 12);
  EXPECT_EQ(store_->GetInt("unlocked_level"), 9);
  EXPECT_EQ(store_->GetInt("moved_level"), 4);
  EXPECT_EQ(store_->GetInt("num_star_level_12"), 2);
  EXPECT_EQ(LevelController::GetCurrentLevel(), 12);
}

TEST_F(StoredGameSettings, StarsNeverDecrease) {
  LevelController::SetNumStar(3, 3);
  LevelController::SetNumStar(3, 2);
  EXPECT_EQ(LevelController::GetNumStar(3, 0), 3);
  LevelController::SetNumStar(3, 4);
  EXPECT_EQ(LevelController::GetNumStar(3, 0), 4);
  // A first write of a negative count keeps the floor of 0 the comparison uses.
  LevelController::SetNumStar(8, -1);
  // The default of 5 would be returned if the write had been dropped, so 0 proves that a value was
  // stored.
  EXPECT_EQ(LevelController::GetNumStar(8, 5), 0);
}

}  // namespace
