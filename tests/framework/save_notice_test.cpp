// The player is told, with a toast, while progress is not being saved (the
// settings file is held by another program at start), reminded while it
// lasts, and told once when saving is back; a store that saves says nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_test_world.h"
#include "engine/background_work.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "framework/prefs/cprefs.h"
#include "framework/prefs/save_notice.h"
#include "framework/toast/toast.h"
#include "platform/settings/settings_file_retry.h"
#include "platform/settings/settings_store.h"

namespace {

class SaveNoticeTest : public ::testing::Test {
 protected:
  void Load() {
    world.LoadOnly([this](engine::Scene& scene) {
      auto* canvas = scene.CreateObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
      canvas->AddComponent<engine::RectTransform>()->StretchToParent();
      auto* panel = scene.CreateObject("Toast", canvas);
      panel->AddComponent<engine::RectTransform>();
      auto* toast = panel->AddComponent<Toast>();
      panel->AddComponent<SaveNotice>();
      auto* background = scene.CreateObject("Background", panel);
      toast->backgroundTransform = background->AddComponent<engine::RectTransform>();
      auto* message = scene.CreateObject("Message", panel);
      toast->messageTransform = message->AddComponent<engine::RectTransform>();
      label = message->AddComponent<engine::Text>();
      background->SetActive(false);
      message->SetActive(false);
    });
  }
  /// The toasts that came up over `seconds` of frames, in order.
  std::vector<std::string> Watch(double seconds) {
    std::vector<std::string> seen;
    bool was = false;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      world.Frames(1);
      work.WaitIdle();
      const bool now = label->gameObject().activeSelf();
      if (now && !was) seen.push_back(label->text);
      was = now;
    }
    return seen;
  }

  fwtest::TestWorld world;
  engine::BackgroundWork work{1};
  engine::Text* label = nullptr;
};

TEST_F(SaveNoticeTest, TheToastSaysWhileProgressIsNotSavedAndOnceWhenSavingIsBack) {
  const std::string path = world.store->path();
  world.store->SetInt("stars", 120);
  CPrefs::Bind(nullptr);
  world.store.reset();  // as the game would have closed it
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         "INSERT OR REPLACE INTO settings VALUES ('other', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  world.ReopenSettings();
  ASSERT_TRUE(world.store->progressNotSaved());
  auto retry = std::make_unique<platform::SettingsFileRetry>(*world.store, work);
  world.engine.AddSystem(retry.get());
  Load();

  using Seen = std::vector<std::string>;
  EXPECT_EQ(Watch(10), Seen{SaveNotice::kNotSavingText});
  // A reminder a minute on, while the file is still held.
  EXPECT_EQ(Watch(SaveNotice::kRepeatSeconds), Seen{SaveNotice::kNotSavingText});

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Watch(30), Seen{SaveNotice::kSavingAgainText});
  EXPECT_FALSE(world.store->progressNotSaved());
  EXPECT_EQ(world.store->GetInt("stars"), 120);
  EXPECT_EQ(Watch(SaveNotice::kRepeatSeconds + 5), Seen{});

  world.engine.RemoveSystem(retry.get());
}

TEST_F(SaveNoticeTest, AStoreThatSavesOrIsMemoryOnPurposeShowsNothing) {
  Load();
  EXPECT_TRUE(Watch(SaveNotice::kRepeatSeconds + 5).empty());
  auto memory = platform::SettingsStore::InMemory();
  CPrefs::Bind(memory.get());
  EXPECT_TRUE(Watch(5).empty());
  CPrefs::Bind(world.store.get());
}

}  // namespace
