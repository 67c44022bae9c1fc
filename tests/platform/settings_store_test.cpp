#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/test_support.h"

namespace {

using platform::SettingsStore;
using testing_support::LogCapture;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// Keys and values that would change the SQL if they were ever spliced in.
const std::vector<std::pair<std::string, std::string>> kAwkwardTexts = {
    {"quote'key", "it's"},
    {"double\"quote", "say \"hi\""},
    {"semi;colon", "a;b;c"},
    {"'); DROP TABLE settings; --", "'); DELETE FROM settings; --"},
    {"x' OR '1'='1", "1' OR '1'='1"},
    {"", "empty key"},
    {"empty value", ""},
    {"unicode \xe2\x98\x85", "\xf0\x9f\x9a\x80 rocket"},
    {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    {"long", std::string(100000, 'z')},
};

TEST(SettingsStore, ValuesOfBothTypesSurviveReopeningAndAreNeverSplicedIntoSql) {
  TempDir dir("settings-roundtrip");
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path);
    ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
    for (const auto& [k, v] : kAwkwardTexts) store->SetString(k, v);
    store->SetInt("min", INT32_MIN);
    store->SetInt("max", INT32_MAX);
    store->SetInt("flip", 5);
    store->SetString("flip", "now a text");  // a key holds one type: the last written
    store->SetString("flop", "text first");
    store->SetInt("flop", 9);
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    // Readable at once, before any Save.
    EXPECT_EQ(store->GetString("semi;colon"), "a;b;c");
    EXPECT_EQ(store->GetInt("flop", -1), 9);
    EXPECT_TRUE(store->Save());
  }
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  for (const auto& [k, v] : kAwkwardTexts) {
    EXPECT_TRUE(store->HasKey(k)) << k;
    EXPECT_EQ(store->GetString(k, "default"), v) << k;
  }
  EXPECT_EQ(store->GetInt("min"), INT32_MIN);
  EXPECT_EQ(store->GetInt("max"), INT32_MAX);
  EXPECT_EQ(store->GetInt("flip", -1), -1);
  EXPECT_EQ(store->GetString("flip"), "now a text");
  EXPECT_EQ(store->GetInt("flop", -1), 9);
  EXPECT_EQ(store->GetString("flop", "d"), "d");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("absent", 42), 42);
  EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("min"));
  store->SetInt("after", 1);
  store.reset();
  store = SettingsStore::Open(path);
  EXPECT_FALSE(store->HasKey("min"));
  EXPECT_FALSE(store->HasKey("quote'key"));
  EXPECT_EQ(store->GetInt("after"), 1);
}

// Save has the write-ahead log folded into the file itself beside the caller
// (the pass waits on the disk): soon after, the file alone, without its log,
// holds what was saved, while the store stays open.
/// The value under `key` that a copy of the settings file alone holds,
/// without its log (-1 while it has none): what has been folded in and
/// synced.
int InTheFileAlone(const TempDir& dir, const std::string& path, const char* key) {
  const std::string copy = dir.File("alone.db");
  for (const char* extra : {"", "-wal", "-shm"}) fs::remove(copy + extra);
  WriteBytes(copy, ReadBytes(path));
  sqlite3* db = nullptr;
  int value = -1;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &q, nullptr) ==
          SQLITE_OK &&
      sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW) {
    value = sqlite3_column_int(q, 0);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  return value;
}

TEST(SettingsStore, SavedValuesReachTheFileItselfSoonAfterSave) {
  TempDir dir("settings-folded");
  const std::string path = dir.File("settings.db");
  auto store = SettingsStore::Open(path, {std::chrono::milliseconds(50), std::chrono::seconds(1)});
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  store->SetInt("rubies", 41);
  store->SetInt("rubies", 42);
  ASSERT_TRUE(store->Save());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (InTheFileAlone(dir, path, "rubies") != 42 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(InTheFileAlone(dir, path, "rubies"), 42);
  EXPECT_EQ(store->GetInt("rubies"), 42);
}

// The sync waits for the saves to pause (a sync while the game commits holds
// the commit up), but not for ever, and closing the store does not wait.
TEST(SettingsStore, TheSyncAfterSaveWaitsForAPauseButNotLongerThanItsLimit) {
  TempDir dir("settings-paced");
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path, {std::chrono::seconds(60), std::chrono::seconds(60)});
    store->SetInt("stars", 7);
    ASSERT_TRUE(store->Save());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(InTheFileAlone(dir, path, "stars"), -1);
    const auto closing = std::chrono::steady_clock::now();
    store.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(10));
  }
  EXPECT_EQ(InTheFileAlone(dir, path, "stars"), 7);

  // Saves that never pause are still synced within the longest wait.
  auto store =
      SettingsStore::Open(path, {std::chrono::seconds(60), std::chrono::milliseconds(300)});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int saved = 0;
  while (InTheFileAlone(dir, path, "stars") < 100 && std::chrono::steady_clock::now() < deadline) {
    store->SetInt("stars", 100 + saved++);
    ASSERT_TRUE(store->Save());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(InTheFileAlone(dir, path, "stars"), 100);
}

// The child writes, saves and is killed with no chance to close the file;
// everything it wrote must be there when the parent reopens.
TEST(SettingsStore, EveryWrittenValueSurvivesSigkillRightAfter) {
  TempDir dir("settings-sigkill");
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path);
    store->SetInt("old", 1);
    store->SetString("replaced", "before");
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SettingsStore::Open(path);
    for (int i = 0; i < 200; ++i) store->SetInt("n" + std::to_string(i), i * 7);
    store->SetString("replaced", "after");
    store->Save();
    // Written but never saved: writes go through at once.
    store->SetString("unsaved", "still here");
    kill(getpid(), SIGKILL);
    _exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  EXPECT_EQ(store->GetInt("old"), 1);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(store->GetInt("n" + std::to_string(i), -1), i * 7);
  EXPECT_EQ(store->GetString("replaced"), "after");
  EXPECT_EQ(store->GetString("unsaved"), "still here");
}

std::string RandomBytes(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 0x12345678;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// A real settings file with enough values to span many pages, cut in half.
std::string TruncatedDatabase(const TempDir& dir) {
  const std::string path = dir.File("source.db");
  {
    auto store = SettingsStore::Open(path);
    for (int i = 0; i < 2000; ++i)
      store->SetString("key" + std::to_string(i), std::string(50, 'v'));
  }
  std::string bytes = ReadBytes(path);
  return bytes.substr(0, bytes.size() / 2);
}

TEST(SettingsStore, CorruptFileIsKeptAsideWithItsLogAndDefaultsLoad) {
  TempDir dir("settings-corrupt");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"random bytes", RandomBytes(8192)},
      {"truncated database", TruncatedDatabase(dir)},
  };
  const std::string path = dir.File("settings.db");
  int n = 0;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    ++n;
    WriteBytes(path, bytes);
    WriteBytes(path + "-wal", "wal of " + name);
    WriteBytes(path + "-shm", "shm of " + name);

    LogCapture log;
    auto store = SettingsStore::Open(path);
    const std::string aside = path + ".corrupt-" + std::to_string(n);
    EXPECT_EQ(store->corruptFileMovedTo(), aside);
    EXPECT_TRUE(log.HasError(aside)) << log.All();
    // Each earlier bad file keeps its own name: none is ever overwritten.
    EXPECT_EQ(ReadBytes(aside), bytes);
    EXPECT_EQ(ReadBytes(aside + "-wal"), "wal of " + name);
    // The -shm is only an index rebuilt from the log; it moves along but
    // SQLite may have rewritten it while reading.
    EXPECT_TRUE(fs::exists(aside + "-shm"));
    EXPECT_FALSE(fs::exists(path + "-wal") && ReadBytes(path + "-wal") == "wal of " + name);

    ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_EQ(store->GetInt("game_mode", 0), 0);
    store->SetInt("fresh", n);
    store.reset();
    EXPECT_EQ(SettingsStore::Open(path)->GetInt("fresh"), n);
    fs::remove(path);
  }
  EXPECT_EQ(ReadBytes(path + ".corrupt-1"), cases[0].second);
}

// Drops to an unprivileged user in a child so a folder without permissions
// really is unreadable (root reads everything). Returns the child's verdict.
int RunAsNobody(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(SettingsStore, UnreadableFolderRunsOnDefaultsInMemoryAndLeavesTheFileAlone) {
  TempDir dir("settings-unreadable");
  const fs::path folder = dir.path() / "data";
  fs::create_directories(folder);
  chmod(dir.path().c_str(), 0755);
  const std::string path = (folder / "settings.db").string();
  {
    auto store = SettingsStore::Open(path);
    store->SetInt("coins", 77);
  }
  const std::string before = ReadBytes(path);
  chmod(folder.c_str(), 0);

  constexpr int kCannotReach = 80;
  int verdict = RunAsNobody([&] {
    if (access(dir.path().c_str(), X_OK) != 0) return kCannotReach;
    auto store = SettingsStore::Open(path);
    if (store->backing() != SettingsStore::Backing::kMemory) return 1;
    if (store->HasKey("coins") || store->GetInt("coins", 5) != 5) return 2;
    store->SetInt("coins", 12);  // kept for the run, in memory
    if (store->GetInt("coins") != 12) return 3;
    if (store->Save()) return 4;  // nothing reached the disk: not reported as saved
    return 0;
  });
  chmod(folder.c_str(), 0755);
  if (verdict == kCannotReach) GTEST_SKIP() << "the build tree is not reachable without root";
  EXPECT_EQ(verdict, 0);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("coins"), 77);
}

// Another connection holding the file exclusively: a lock is not corruption.
TEST(SettingsStore, LockedFileRunsInMemoryWithoutMovingIt) {
  TempDir dir("settings-locked");
  const std::string path = dir.File("settings.db");
  SettingsStore::Open(path)->SetInt("coins", 3);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         "INSERT OR REPLACE INTO settings VALUES ('other', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  LogCapture log;
  auto store = SettingsStore::Open(path);
  EXPECT_EQ(store->backing(), SettingsStore::Backing::kMemory);
  EXPECT_EQ(store->GetInt("coins", 0), 0);
  EXPECT_TRUE(store->corruptFileMovedTo().empty());
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  EXPECT_TRUE(log.HasError("in memory")) << log.All();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.reset();
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("coins"), 3);
}

// A write that cannot reach the disk is logged, the value stays readable, and
// Save writes it once the disk is free again.
TEST(SettingsStore, FailedWriteIsLoggedKeptAndRetriedBySave) {
  TempDir dir("settings-write-fail");
  const std::string path = dir.File("settings.db");
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  store->SetInt("kept", 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    store->SetInt("blocked", 8);
    store->DeleteKey("kept");
    EXPECT_TRUE(log.HasError("could not write \"blocked\"")) << log.All();
    EXPECT_EQ(store->GetInt("blocked"), 8);
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_FALSE(store->Save());  // still blocked: reported, not pretended
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(store->Save());
  store.reset();
  auto reopened = SettingsStore::Open(path);
  EXPECT_EQ(reopened->GetInt("blocked"), 8);
  EXPECT_FALSE(reopened->HasKey("kept"));
}

// Another process holding the write lock: a write returns at once (no frame
// waits), the value stays readable, and it reaches the file with the next
// write, or when the store closes, without anybody calling Save.
TEST(SettingsStore, ALockHeldElsewhereNeverStallsAWriteAndNothingWrittenIsLost) {
  TempDir dir("settings-lock-wait");
  const std::string path = dir.File("settings.db");
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->backing(), SettingsStore::Backing::kFile);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  auto lock = [&] {
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  };
  auto unlock = [&] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); };

  lock();
  const auto start = std::chrono::steady_clock::now();
  store->SetInt("coins", 5);
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(waited, 0.45) << "the write waited for the lock";
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_TRUE(store->HasUnsaved());
  unlock();

  store->SetInt("rubies", 6);  // the next write takes the waiting one along
  EXPECT_FALSE(store->HasUnsaved());
  {
    auto reader = SettingsStore::Open(path);
    EXPECT_EQ(reader->GetInt("coins"), 5);
    EXPECT_EQ(reader->GetInt("rubies"), 6);
  }

  lock();
  store->SetInt("coins", 9);
  unlock();
  store.reset();  // closing writes what is still waiting
  sqlite3_close(other);
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("coins"), 9);
}

// A process killed at a random moment keeps every value it was told was
// written: the child reports each write through a pipe and is killed mid-way.
TEST(SettingsStore, EveryValueReportedWrittenSurvivesSigkill) {
  TempDir dir("settings-sigkill");
  const std::string path = dir.File("settings.db");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    auto store = SettingsStore::Open(path);
    for (int i = 1;; ++i) {
      store->SetInt("value" + std::to_string(i % 50), i);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(pipeFds[1]);
  int reported = 0, got = 0;
  while (reported < 2000 && read(pipeFds[0], &got, sizeof got) == sizeof got) reported = got;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(pipeFds[0]);
  ASSERT_GE(reported, 2000);

  auto reopened = SettingsStore::Open(path);
  ASSERT_EQ(reopened->backing(), SettingsStore::Backing::kFile);
  // Each key holds the last value written to it, or a later one the child
  // wrote before it could report it.
  for (int i = reported - 49; i <= reported; ++i) {
    EXPECT_GE(reopened->GetInt("value" + std::to_string(i % 50)), i) << i;
  }
}

}  // namespace
