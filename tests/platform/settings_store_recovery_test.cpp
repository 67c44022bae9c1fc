// The settings store on a busy or full disk: a file held by another process,
// or a disk with no room, at start sends the store to memory; it keeps trying
// the file through the engine's frames and the background workers and writes
// what was played since into it once it opens. A full disk folds the log to
// make room; a file that is not ours is set aside; a lock says so once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/background_work.h"
#include "engine/engine.h"
#include "platform/settings/settings_file_retry.h"
#include "platform/settings/settings_store.h"
#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::SettingsFileRetry;
using platform::SettingsStore;
using testing_support::LogCapture;
using testing_support::TempDir;

void Seed(const std::string& path, int stars, int rubies) {
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  store->SetInt("stars", stars);
  store->SetInt("rubies", rubies);
  store->SetString("old_key", "from the file");
}

// Another process holding the file until told to let go: through SQLite's
// own exclusive lock, or with a lock on the whole file as another program
// (a backup, a sync tool) may take.
class LockingProcess {
 public:
  enum class Kind { kSqliteExclusive, kWholeFile };
  explicit LockingProcess(const std::string& path, Kind kind = Kind::kSqliteExclusive) {
    int ready[2], release[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(release), 0);
    pid_ = fork();
    if (pid_ == 0) {
      sqlite3* db = nullptr;
      bool ok = false;
      if (kind == Kind::kWholeFile) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;  // from 0 to the end and beyond
        ok = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0;
      } else {
        ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
             sqlite3_exec(db,
                          "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                          "INSERT OR REPLACE INTO settings VALUES ('other', 1);",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
      }
      char c = ok ? 'y' : 'n';
      (void)!write(ready[1], &c, 1);
      (void)!read(release[0], &c, 1);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    locked_ = c == 'y';
  }
  ~LockingProcess() { Release(); }
  bool locked() const { return locked_; }
  void Release() {
    if (pid_ <= 0) return;
    char c = 'x';
    (void)!write(release_, &c, 1);
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

// Frames of a second each until `done`, waiting for the workers between
// them; false when it never came.
template <typename Done>
bool RunFramesUntil(engine::Engine& engine, engine::BackgroundWork& work, Done done,
                    int frames = 60) {
  for (int i = 0; i < frames && !done(); ++i) {
    engine.RunFrame(1.0 / 3.0);
    work.WaitIdle();
    engine.RunFrame(1.0 / 3.0);
  }
  return done();
}

class SettingsStoreLockedAtStart : public ::testing::TestWithParam<LockingProcess::Kind> {};

TEST_P(SettingsStoreLockedAtStart, TheFileIsUsedOnceItIsFreeAndWhatWasPlayedSinceWins) {
  TempDir dir("settings-recover-lock");
  const std::string path = dir.File("settings.db");
  Seed(path, 120, 5);

  LockingProcess other(path, GetParam());
  ASSERT_TRUE(other.locked());
  LogCapture log;
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kMemory);
  EXPECT_TRUE(store->progressNotSaved());
  EXPECT_EQ(store->GetInt("stars"), 0);

  engine::Engine engine;
  engine::BackgroundWork work(1);
  auto retry = std::make_unique<SettingsFileRetry>(*store, work);
  engine.AddSystem(retry.get());

  // Played while the file is held: rubies earned, a key deleted, one written.
  store->SetInt("rubies", 88);
  store->DeleteKey("old_key");  // not in memory yet: nothing to delete
  store->SetString("name", "Ada");
  // Several attempts fail while the lock is held, and say so once.
  for (int i = 0; i < 20; ++i) {
    engine.RunFrame(1.0 / 3.0);
    work.WaitIdle();
  }
  EXPECT_EQ(store->backing(), SettingsStore::Backing::kMemory);
  const int linesWhileLocked = log.ErrorCount();
  for (int i = 0; i < 60; ++i) {
    engine.RunFrame(1.0 / 3.0);
    work.WaitIdle();
  }
  EXPECT_EQ(log.ErrorCount(), linesWhileLocked) << log.All();

  other.Release();
  ASSERT_TRUE(RunFramesUntil(engine, work, [&] {
    return store->backing() == SettingsStore::Backing::kFile;
  })) << log.All();
  EXPECT_FALSE(store->progressNotSaved());
  EXPECT_FALSE(store->HasUnsaved());
  // Untouched keys come from the file; what was played since is newer.
  EXPECT_EQ(store->GetInt("stars"), 120);
  EXPECT_EQ(store->GetInt("rubies"), 88);
  EXPECT_EQ(store->GetString("name"), "Ada");
  EXPECT_EQ(store->GetString("old_key"), "from the file");
  EXPECT_FALSE(store->HasKey("other"));  // the other process wrote nothing

  store->SetInt("stars", 121);
  engine.RemoveSystem(retry.get());
  retry.reset();
  store.reset();
  auto reopened = SettingsStore::Open(path);
  EXPECT_EQ(reopened->GetInt("stars"), 121);
  EXPECT_EQ(reopened->GetInt("rubies"), 88);
  EXPECT_EQ(reopened->GetString("name"), "Ada");
}

INSTANTIATE_TEST_SUITE_P(Locks, SettingsStoreLockedAtStart,
                         ::testing::Values(LockingProcess::Kind::kSqliteExclusive,
                                           LockingProcess::Kind::kWholeFile),
                         [](const auto& info) {
                           return info.param == LockingProcess::Kind::kWholeFile
                                      ? std::string("WholeFileLock")
                                      : std::string("SqliteExclusiveLock");
                         });

TEST(SettingsStoreRecovery, DeletionsWhileInMemoryReachTheFileAndCloseMakesALastTry) {
  TempDir dir("settings-recover-delete");
  const std::string path = dir.File("settings.db");
  Seed(path, 120, 5);
  {
    LockingProcess other(path);
    ASSERT_TRUE(other.locked());
    auto store = SettingsStore::Open(path);
    ASSERT_EQ(store->backing(), SettingsStore::Backing::kMemory);
    store->DeleteAll();  // a reset of progress while the file is held
    store->SetInt("rubies", 2);
    other.Release();
    // No frame ran to retry: closing tries the file one last time.
  }
  auto reopened = SettingsStore::Open(path);
  EXPECT_EQ(reopened->GetInt("rubies"), 2);
  EXPECT_FALSE(reopened->HasKey("stars"));
  EXPECT_FALSE(reopened->HasKey("old_key"));
}

// A small file system of its own, full on demand: a tmpfs mount (the tests
// run as root in CI). Skipped where mounting is not allowed.
class SmallDisk {
 public:
  SmallDisk(const fs::path& where, const char* size) : where_(where) {
    fs::create_directories(where_);
    const std::string options = std::string("size=") + size;
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string File(const std::string& name) const { return (where_ / name).string(); }
  /// Fills every byte left with a file of its own.
  void Fill() {
    std::FILE* f = std::fopen(File("filler").c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    while (std::fwrite("x", 1, 1, f) == 1) {
    }
    std::fclose(f);
  }
  void Free() { fs::remove(File("filler")); }

 private:
  fs::path where_;
  bool mounted_ = false;
};

TEST(SettingsStoreRecovery, AFullDiskAtStartRunsInMemoryAndTheFileIsUsedOnceThereIsRoom) {
  TempDir dir("settings-recover-full");
  SmallDisk disk(dir.path() / "disk", "256k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  const std::string path = disk.File("settings.db");
  Seed(path, 120, 5);  // closed cleanly: no log or index beside it
  disk.Fill();

  auto store = SettingsStore::Open(path);
  if (store->backing() == SettingsStore::Backing::kFile) {
    GTEST_SKIP() << "this file system lets the file open with no room left";
  }
  EXPECT_TRUE(store->progressNotSaved());
  EXPECT_TRUE(store->corruptFileMovedTo().empty()) << "a full disk is not damage";
  engine::Engine engine;
  engine::BackgroundWork work(1);
  auto retry = std::make_unique<SettingsFileRetry>(*store, work);
  engine.AddSystem(retry.get());
  store->SetInt("rubies", 88);
  RunFramesUntil(
      engine, work, [] { return false; }, 5);
  EXPECT_EQ(store->backing(), SettingsStore::Backing::kMemory);

  disk.Free();
  ASSERT_TRUE(RunFramesUntil(engine, work,
                             [&] { return store->backing() == SettingsStore::Backing::kFile; }));
  EXPECT_EQ(store->GetInt("stars"), 120);
  EXPECT_EQ(store->GetInt("rubies"), 88);
  engine.RemoveSystem(retry.get());
  retry.reset();
  store.reset();
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("rubies"), 88);
}

TEST(SettingsStoreRecovery, AWriteOnAFullDiskFoldsTheLogToMakeRoomAndNothingIsLost) {
  TempDir dir("settings-full-log");
  SmallDisk disk(dir.path() / "disk", "512k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  const std::string path = disk.File("settings.db");
  Seed(path, 120, 5);  // the file has its pages from an earlier run
  // Saves never pause long enough here for the log to be folded on its own.
  platform::LogCheckpointPacing never{std::chrono::hours(1), std::chrono::hours(1)};
  auto store = SettingsStore::Open(path, never);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  for (int i = 0; i < 40; ++i) store->SetInt("rubies", i);  // a page of log each
  ASSERT_GT(fs::file_size(path + "-wal"), 40u * 4096);
  disk.Fill();

  LogCapture log;
  for (int i = 100; i < 160; ++i) {
    store->SetInt("rubies", i);
    ASSERT_FALSE(store->HasUnsaved()) << "write " << i << "\n" << log.All();
  }
  EXPECT_EQ(log.ErrorCount(), 0) << log.All();
  store.reset();
  disk.Free();
  auto reopened = SettingsStore::Open(path);
  EXPECT_EQ(reopened->GetInt("rubies"), 159);
  EXPECT_EQ(reopened->GetInt("stars"), 120);
}

// Files at the settings path that open as databases but are not ours to use:
// each is set aside whole and a fresh store takes its place.
TEST(SettingsStoreRecovery, AFileThatIsNotOursIsSetAsideAndAFreshOneTakesWrites) {
  struct Case {
    const char* what;
    const char* sql;
    const char* keptTable;  // still there in the file set aside
  };
  const Case cases[] = {
      {"another program's database",
       "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('x');", "contacts"},
      {"a settings table with a column of its own",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value, owner TEXT NOT NULL);", "settings"},
      {"a settings table that refuses texts",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value CHECK(typeof(value) = 'integer'));",
       "settings"},
      {"a settings table whose trigger refuses writes",
       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
       "INSERT INTO settings VALUES ('coins', 77);"
       "CREATE TRIGGER no_writes BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;",
       "settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("settings-not-ours");
    const std::string path = dir.File("settings.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    auto store = SettingsStore::Open(path);
    ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile) << log.All();
    ASSERT_FALSE(store->corruptFileMovedTo().empty()) << log.All();
    EXPECT_FALSE(store->HasKey("coins"));
    store->SetInt("coins", 33);
    store->SetString("name", "Ada");
    EXPECT_FALSE(store->HasUnsaved());
    EXPECT_EQ(log.ErrorCount(), 2) << "the verdict and the move, nothing per write\n" << log.All();
    const std::string aside = store->corruptFileMovedTo();
    store.reset();
    auto reopened = SettingsStore::Open(path);
    EXPECT_EQ(reopened->GetInt("coins"), 33);
    EXPECT_EQ(reopened->GetString("name"), "Ada");
    EXPECT_TRUE(reopened->corruptFileMovedTo().empty());
    // The file set aside is as it was: it never gained a table of ours.
    ASSERT_EQ(sqlite3_open(aside.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_master WHERE type='table'",
                           -1, &s, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), c.keptTable);
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
}

// Every write under a lock fails; the log says so once, and again only after
// a write got through and a new lock came.
TEST(SettingsStoreRecovery, WritesFailingUnderALockAreLoggedOnceUntilOneGetsThrough) {
  TempDir dir("settings-lock-once");
  const std::string path = dir.File("settings.db");
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  LogCapture log;
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 50; ++i) store->SetInt("rubies", i);
    EXPECT_TRUE(store->HasUnsaved());
    EXPECT_EQ(log.ErrorCount(), round) << log.All();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    store->SetInt("stars", round);
    EXPECT_FALSE(store->HasUnsaved());
  }
  sqlite3_close(other);
  store.reset();
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("rubies"), 49);
}

// A lock taken by another program after the file opened: the writes wait,
// the player is told once they have waited a while, and they reach the file
// when the lock goes, with no further write from the game.
TEST(SettingsStoreRecovery, WritesWaitingOnALockAreTriedAgainInTheFramesAndToldAfterAWhile) {
  TempDir dir("settings-lock-later");
  const std::string path = dir.File("settings.db");
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  engine::Engine engine;
  engine::BackgroundWork work(1);
  auto retry = std::make_unique<SettingsFileRetry>(*store, work);
  engine.AddSystem(retry.get());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("rubies", 88);
  ASSERT_TRUE(store->HasUnsaved());
  for (int i = 0; i < 60 * 3; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_FALSE(store->progressNotSaved()) << "a short wait is not worth a word";
  for (int i = 0; i < 60 * 4; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(store->progressNotSaved());
  EXPECT_TRUE(store->HasUnsaved());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  for (int i = 0; i < 60 * 2; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_FALSE(store->HasUnsaved());
  EXPECT_FALSE(store->progressNotSaved());
  // Read by another connection while the store is still open: it is in the file.
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = 'rubies'", -1, &s, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 88);
  sqlite3_finalize(s);
  sqlite3_close(other);
  engine.RemoveSystem(retry.get());
}

}  // namespace
