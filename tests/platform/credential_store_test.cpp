// The wallet credential file: private modes, atomic replacement, bad files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/credentials/credential_store.h"
#include "wallet/tls_test_support.h"

namespace {

using platform::CredentialStore;

// Only the permission bits are kept, so the file type bits of st_mode don't disturb a comparison
// with 0700 or 0600. A failed stat is recorded without stopping the test, and the zeroed struct
// then gives 0.
mode_t ModeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

TEST(CredentialStoreTest, ValuesSurviveANewStoreInPrivateFileAndFolder) {
  testsupport::TempDir tmp;
  auto folder = tmp.path() / "save" / "credentials";
  {
    CredentialStore store(folder);
    EXPECT_FALSE(store.Get("access_token"));
    EXPECT_EQ(store.GetString("expiration_date", "01/01/1970"), "01/01/1970");
    ASSERT_TRUE(store.Set({{"access_token", "t\"ok\n\xc3\xa9"}, {"expiration_date", "x"}}));
    // This call names one key only. The token is checked again after reopening, so Set has to
    // merge into what is stored rather than replace it.
    ASSERT_TRUE(store.Set({{"expiration_date", "2030-01-02T03:04:05"}}));
  }
  // A second object on the same folder has no values of its own yet, so what it returns must have
  // come from the file.
  CredentialStore reopened(folder);
  EXPECT_EQ(reopened.GetString("access_token", ""), "t\"ok\n\xc3\xa9");
  EXPECT_EQ(reopened.GetString("expiration_date", ""), "2030-01-02T03:04:05");
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(reopened.filePath()), 0600u);
  // Nothing but the file itself is left behind.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(CredentialStoreTest, AnOpenFolderIsMadePrivateAndAStaleTempFileIsReplaced) {
  testsupport::TempDir tmp;
  auto folder = tmp.path() / "creds";
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  // The leftover has to sit in the folder before the store is built, so that Set meets it on its
  // first write.
  std::ofstream(folder / ("." + std::string(CredentialStore::kDefaultFileName) + ".new"))
      << "half-written";
  CredentialStore store(folder);
  ASSERT_TRUE(store.Set({{"access_token", "abc"}}));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(CredentialStore(folder).GetString("access_token", ""), "abc");
}

TEST(CredentialStoreTest, UnreadableFileReadsAsEmptyAndIsReplacedOnWrite) {
  // The cases are an empty file, text that is not JSON, JSON that is not an object, and an object
  // whose token is a number.
  for (const char* junk : {"", "not json", "[1,2]", "{\"access_token\": 5}"}) {
    SCOPED_TRACE(junk);
    testsupport::TempDir tmp;
    std::ofstream(tmp.path() / CredentialStore::kDefaultFileName) << junk;
    CredentialStore store(tmp.path());
    EXPECT_FALSE(store.Get("access_token"));
    ASSERT_TRUE(store.Set({{"access_token", "fresh"}}));
    EXPECT_EQ(CredentialStore(tmp.path()).GetString("access_token", ""), "fresh");
  }
}

TEST(CredentialStoreTest, FailedWriteReportsFalseAndKeepsTheOldValues) {
  testsupport::TempDir tmp;
  auto blocker = tmp.path() / "a-file";
  std::ofstream(blocker) << "x";
  CredentialStore store(blocker / "creds");  // its parent is a file: no folder possible
  EXPECT_FALSE(store.Set({{"access_token", "lost"}}));
  EXPECT_FALSE(store.Get("access_token"));

  CredentialStore good(tmp.path() / "ok");
  ASSERT_TRUE(good.Set({{"access_token", "old"}}));
  // With the folder gone and a plain file in its place, "old" can only come from the values held
  // in memory. A Set that changed them before its write succeeded would return "new" here.
  std::filesystem::remove_all(tmp.path() / "ok");
  std::ofstream(tmp.path() / "ok") << "now a file";
  EXPECT_FALSE(good.Set({{"access_token", "new"}}));
  EXPECT_EQ(good.GetString("access_token", ""), "old");
}

}  // namespace
