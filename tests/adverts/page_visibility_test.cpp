// A browser page going out of sight and back, through the real Main scene:
// the page stops calling frames while hidden, so the run must freeze (and its
// music stop) from the page's own event, and however many ways the page tells
// of one trip away (visibilitychange, pagehide, the window's blur and focus),
// the game hears of it once each way.
#include <vector>

#include "adverts/ad_scene_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/input/page_visibility.h"
#include "engine/render/image.h"
#include "screens/pause_controller.h"

namespace adverts_test {
namespace {

/// Every focus change the scene's behaviours are told of.
class PauseLog : public engine::Behaviour {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class PageVisibilityTest : public AdSceneTest {
 protected:
  void SetUp() override {
    StartGame();
    visibility = std::make_unique<engine::PageVisibility>(services_->input());
    log = engine_->scenes.activeScene()->CreateObject("PauseLog")->AddComponent<PauseLog>();
    Frames(90);
  }

  /// One trip away as a browser reports it: the window's blur and the page
  /// hidden and then unloaded into the back-forward cache, no frames while
  /// away, then shown, visible and focused again.
  void TripAway() {
    services_->input().InjectFocus(false);  // queued by the page's blur
    visibility->Hide();                     // visibilitychange
    visibility->Hide();                     // pagehide
    hiddenScale = engine_->time.timeScale;
    hiddenMusic = mc()._source && mc()._source->isPlaying();
    wall.Advance(30);
    visibility->Show();                    // pageshow
    visibility->Show();                    // visibilitychange
    services_->input().InjectFocus(true);  // the window's focus
    Frames(3);
  }

  std::unique_ptr<engine::PageVisibility> visibility;
  PauseLog* log = nullptr;
  float hiddenScale = -1;
  bool hiddenMusic = true;
};

TEST_F(PageVisibilityTest, DuringPlayTheRunFreezesAtOnceAndStaysFrozenOnReturn) {
  StartClassic();
  ASSERT_TRUE(mc()._source && mc()._source->isPlaying());
  TripAway();
  EXPECT_EQ(hiddenScale, 0.0f) << "frozen by the hiding itself, before any frame";
  EXPECT_FALSE(hiddenMusic) << "the music stops with it";
  EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(engine_->time.timeScale, 0.0f);
  PauseController* pause = refs().classicPause;
  EXPECT_TRUE(pause->isPause);
  EXPECT_EQ(pause->image->sprite, pause->_sprites[0]);
  // One tap resumes, and no stale focus change freezes the run again.
  Tap(pause->button);
  Frames(10);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_EQ(log->calls.size(), 2u);
  // The next trip away is heard like the first.
  TripAway();
  EXPECT_EQ(log->calls, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(engine_->time.timeScale, 0.0f);
}

TEST_F(PageVisibilityTest, AtHomeATripAwayChangesNothingButIsHeardOnce) {
  ASSERT_EQ(MainController::gameState, State::START);
  TripAway();
  EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_EQ(hiddenScale, 1.0f);
}

TEST_F(PageVisibilityTest, AFocusLossWhileInSightStillCountsAndTheTripAddsNoSecond) {
  StartClassic();
  // The window lost the focus while the page was in sight (another window
  // took it) and a frame saw it; then the page was hidden too.
  services_->input().InjectFocus(false);
  Frames(1);
  ASSERT_EQ(log->calls, (std::vector<bool>{true}));
  visibility->Hide();
  visibility->Show();
  services_->input().InjectFocus(true);
  Frames(2);
  EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(engine_->time.timeScale, 0.0f);
}

}  // namespace
}  // namespace adverts_test
