/*
 * Checks the static CPrefs calls against a real SettingsStore kept in a temporary directory.
 * CPrefs works on whichever store was last bound, and that binding is shared by the whole process,
 * so the fixture binds before each test and unbinds after it. The tests cover values surviving a
 * reopen, defaults for absent keys, and calls made with no store bound.
 */
#include "framework/prefs/cprefs.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/settings/settings_store.h"
#include "platform/test_support.h"

namespace {

using platform::SettingsStore;
using testing_support::LogCapture;
using testing_support::TempDir;

class CPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = SettingsStore::Open(path_);
    CPrefs::Bind(store_.get());
  }
  // The store is destroyed with the fixture right after this, so CPrefs must let go of the pointer
  // first.
  void TearDown() override { CPrefs::Bind(nullptr); }

  // Unbinds before destroying the store, then opens the same path again, so later reads come from
  // what was saved and not from the old object.
  void Reopen() {
    CPrefs::Bind(nullptr);
    store_.reset();
    store_ = SettingsStore::Open(path_);
    CPrefs::Bind(store_.get());
  }

  // Order matters: path_ is built from dir_, and since members are destroyed in reverse, the store
  // closes before its directory object goes.
  TempDir dir_{"cprefs"};
  std::string path_ = dir_.File("settings.db");
  std::unique_ptr<SettingsStore> store_;
};

TEST_F(CPrefsTest, ValuesReadBackExactlyAsWrittenAndReachTheStoreUnchanged) {
  CPrefs::SetInt("coins", 250);
  CPrefs::SetInt("negative", -3);
  CPrefs::SetString("name", "player_type");  // a value that looks like a key stays a value
  CPrefs::SetString("empty", "");
  CPrefs::SetBool("sound_enabled", true);
  CPrefs::SetBool("music_enabled", false);
  CPrefs::Save();
  Reopen();

  EXPECT_EQ(CPrefs::GetInt("coins"), 250);
  // The defaults here differ from the stored values, so a lost value would show up as 9, "default"
  // or the opposite bool.
  EXPECT_EQ(CPrefs::GetInt("negative", 9), -3);
  EXPECT_EQ(CPrefs::GetString("name"), "player_type");
  EXPECT_TRUE(CPrefs::HasKey("empty"));
  EXPECT_EQ(CPrefs::GetString("empty", "default"), "");
  EXPECT_TRUE(CPrefs::GetBool("sound_enabled", false));
  EXPECT_FALSE(CPrefs::GetBool("music_enabled", true));
  // Keys and values reach the store as they are: no prefix, no encoding.
  EXPECT_EQ(store_->GetInt("coins"), 250);
  // With -1 as the default, a stored 0 for false can be told from a key that was never written.
  EXPECT_EQ(store_->GetInt("sound_enabled", -1), 1);
  EXPECT_EQ(store_->GetInt("music_enabled", -1), 0);
  EXPECT_EQ(store_->GetString("name"), "player_type");
}

TEST_F(CPrefsTest, AbsentKeysAnswerTheirDefaultsAndBoolMeansExactlyOne) {
  EXPECT_FALSE(CPrefs::HasKey("nothing"));
  EXPECT_EQ(CPrefs::GetInt("nothing"), 0);
  EXPECT_EQ(CPrefs::GetInt("nothing", 17), 17);
  EXPECT_EQ(CPrefs::GetString("nothing"), "");
  EXPECT_EQ(CPrefs::GetString("nothing", "fallback"), "fallback");
  EXPECT_TRUE(CPrefs::GetBool("nothing", true));
  EXPECT_FALSE(CPrefs::GetBool("nothing", false));

  // The default is true, yet 2, -1 and 0 all read as false: a stored value beats the default, and
  // anything but 1 is false.
  for (int stored : {2, -1, 0}) {
    CPrefs::SetInt("flag", stored);
    EXPECT_FALSE(CPrefs::GetBool("flag", true)) << stored;
  }
  CPrefs::SetInt("flag", 1);
  EXPECT_TRUE(CPrefs::GetBool("flag", false));

  CPrefs::DeleteKey("flag");
  EXPECT_TRUE(CPrefs::GetBool("flag", true));
  CPrefs::SetInt("a", 1);
  CPrefs::SetString("b", "x");
  CPrefs::DeleteAll();
  EXPECT_FALSE(CPrefs::HasKey("a"));
  EXPECT_FALSE(CPrefs::HasKey("b"));
}

TEST_F(CPrefsTest, UnboundUseAnswersDefaultsAndLogsOnce) {
  CPrefs::Bind(nullptr);
  LogCapture log;
  CPrefs::SetInt("coins", 5);
  CPrefs::SetBool("b", true);
  EXPECT_EQ(CPrefs::GetInt("coins", 3), 3);
  EXPECT_TRUE(CPrefs::GetBool("b", true));
  EXPECT_EQ(CPrefs::GetString("s", "d"), "d");
  EXPECT_FALSE(CPrefs::HasKey("coins"));
  CPrefs::DeleteAll();
  CPrefs::Save();
  // Eight calls were made with no store bound, and together they log one error.
  EXPECT_EQ(log.ErrorCount(), 1) << log.All();
  CPrefs::Bind(store_.get());
  // The writes made while unbound were dropped, not kept back for the next store.
  EXPECT_FALSE(CPrefs::HasKey("coins"));
}

}  // namespace
