// What the home, the game over and a frozen run show, through the real scene.
#include <vector>

#include "engine/rect_transform.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/transform.h"
#include "framework/utils/cutils.h"
#include "main_scene_fixture.h"
#include "player/my_player.h"
#include "scenes/main/paused_cue.h"
#include "screens/classic_controller.h"
#include "screens/pause_controller.h"

namespace scenes_test {
namespace {

engine::Rect RectOf(const engine::GameObject& o) {
  return o.GetComponent<engine::RectTransform>()->WorldRect();
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
/// The active children of `o` that have a rectangle.
std::vector<engine::GameObject*> ShownChildren(engine::GameObject& o) {
  std::vector<engine::GameObject*> out;
  for (engine::Transform* t : o.transform().children()) {
    engine::GameObject& c = t->gameObject();
    if (c.activeInHierarchy() && c.GetComponent<engine::RectTransform>()) out.push_back(&c);
  }
  return out;
}
engine::GameObject& HomeTopRow(const MainController& mc) {
  for (engine::Transform* t : mc.startFrame->transform().children()) {
    if (t->gameObject().name() == "Top") return t->gameObject();
  }
  ADD_FAILURE() << "the home frame has no top row";
  return *mc.startFrame;
}

// The home shows the rocket with the chosen character in its porthole; after
// a Classic run ends offline, the run's top bar and the home's top row never
// share the screen, and nothing of the run's bar lies on the game-over plate
// or on the home's buttons; back home the home's row returns.
TEST_F(MainSceneTest, TheHomeRocketWearsTheCharacterAndTheGameOverKeepsOneTopRow) {
  CUtils::SetPlayerType(3);
  LoadMain();
  Frames(70);
  MyPlayer& rocket = *refs().player;
  ASSERT_EQ(rocket.iconSprites.size(), 5u);
  EXPECT_TRUE(rocket.icon->gameObject().activeInHierarchy());
  EXPECT_EQ(rocket.icon->sprite, rocket.iconSprites[3]);
  engine::GameObject& homeRow = HomeTopRow(mc());
  EXPECT_TRUE(homeRow.activeInHierarchy());

  Tap(refs().playClassicButton);
  // Nobody moves the shield: the first groups fall onto the rocket, and with
  // no verified connection there is no offer.
  ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::GAME_OVER; }, 60 * 40));
  ASSERT_TRUE(RunUntil([&] { return mc().startFrame->activeInHierarchy(); }, 200));
  Frames(2);
  ClassicController& hud = *mc().classicController;
  ASSERT_TRUE(hud.scoreObj->activeInHierarchy());
  ASSERT_TRUE(hud.gameOverTitle->activeInHierarchy());
  EXPECT_FALSE(homeRow.activeInHierarchy());
  // The icon flew off with the break; the home's rocket gets it back only at home.
  EXPECT_FALSE(rocket.icon->gameObject().activeInHierarchy());
  const engine::Rect plate = RectOf(*hud.gameOverTitle);
  std::vector<engine::GameObject*> home = ShownChildren(*mc().startFrame);
  for (engine::GameObject* bar : {hud.scoreObj, hud.levelObj, hud.star, hud.bestScore}) {
    EXPECT_FALSE(Overlap(RectOf(*bar), plate)) << bar->name();
    for (engine::GameObject* h : home) {
      EXPECT_FALSE(Overlap(RectOf(*bar), RectOf(*h))) << bar->name() << " on " << h->name();
    }
  }

  mc().HomeBtnClick(true);
  Frames(2);
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_TRUE(homeRow.activeInHierarchy());
  EXPECT_FALSE(hud.scoreObj->activeInHierarchy());
  EXPECT_TRUE(rocket.icon->gameObject().activeInHierarchy());
  EXPECT_EQ(rocket.icon->sprite, rocket.iconSprites[3]);
}

// A frozen run dims the field and says so, whichever hand froze it: the
// toggle, or the application losing the focus.
TEST_F(MainSceneTest, AFrozenRunIsDimmedAndSaysItIsPaused) {
  LoadMain();
  Frames(70);
  Tap(refs().playClassicButton);
  Frames(30);
  auto* watcher = mc().classicController->gameObject().GetComponent<scenes::PausedCue>();
  ASSERT_NE(watcher, nullptr);
  ASSERT_NE(watcher->cue, nullptr);
  EXPECT_FALSE(watcher->cue->activeInHierarchy());

  Tap(refs().classicPause);
  ASSERT_EQ(engine_->time.timeScale, 0.0f);
  EXPECT_TRUE(watcher->cue->activeInHierarchy());
  bool saysPaused = false;
  for (engine::Transform* t : watcher->cue->transform().children()) {
    const auto* text = t->gameObject().GetComponent<engine::Text>();
    saysPaused = saysPaused || (text && text->text == "PAUSED");
  }
  EXPECT_TRUE(saysPaused);
  // The dim takes no touch: the toggle under the finger still resumes.
  Tap(refs().classicPause);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_FALSE(watcher->cue->activeInHierarchy());

  input().InjectFocus(false);
  Frames(1);
  input().InjectFocus(true);
  Frames(2);
  ASSERT_EQ(engine_->time.timeScale, 0.0f);
  EXPECT_TRUE(watcher->cue->activeInHierarchy());
  Tap(refs().classicPause);
  EXPECT_FALSE(watcher->cue->activeInHierarchy());
}

}  // namespace
}  // namespace scenes_test
