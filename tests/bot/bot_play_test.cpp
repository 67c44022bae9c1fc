// The autoplay bot in the real Main scene: it starts runs by tapping the home
// frame's buttons, moves the shield only through the drag controller, keeps
// the rocket alive, and plays the same game again for the same seed.
#include <gtest/gtest.h>

#include <vector>

#include "bot/real_scene_fixture.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "game/vantorel_utils.h"
#include "player/protection.h"
#include "player/protection_controller.h"
#include "screens/pause_controller.h"

namespace {

using bot_test::RealGame;
using State = MainController::GameState;

// The state is static, so this plain function needs no game object and can be handed to RunUntil
// as its condition.
bool Playing() {
  return MainController::gameState == State::PLAYING;
}

// Plays one long classic run that the bot has to start by itself, then checks that the rocket is
// still flying.
TEST(AutoplayBot, TapsPlayAndSurvivesAClassicRun) {
  RealGame game(7, "bot-survive");
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(game.RunUntil(Playing, 10 * 60)) << "the bot did not start a run";
  EXPECT_GE(game.bot().taps(), 1);
  EXPECT_TRUE(MainController::IsClassicMode());

  // Far below what the bot survives with this seed (it outlasts a ten-minute
  // cap), so the test is stable.
  constexpr int kSurviveSeconds = 120;
  // Steps one frame at a time, 120 * 60 = 7200 in all, so a failure can give its moment: i = 3600
  // reads as 60 s. Looking after each frame also catches a run that ends and is started again.
  for (int i = 0; i < kSurviveSeconds * 60; ++i) {
    game.Frames(1);
    ASSERT_TRUE(Playing()) << "the rocket was hit after " << i / 60.0 << " s";
  }
  // Staying in play is not enough; the level must have climbed as well.
  EXPECT_GE(game.refs().controller->currentLevel, 10);
}

TEST(AutoplayBot, MovesTheShieldOnlyThroughDragEvents) {
  RealGame game(3, "bot-drags");
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(game.RunUntil(Playing, 10 * 60));
  // 240 frames are four seconds, time for the bot to put its finger down and begin a drag.
  game.Frames(240);
  ASSERT_TRUE(Playing());
  EXPECT_GE(game.bot().dragsBegun(), 1);
  EXPECT_TRUE(game.input().dragging()) << "the bot's finger is down and dragging";
  // The controller's last command is where the bot steered; the shield is there.
  const ProtectionController& drag = *game.refs().dragArea;
  EXPECT_LT(engine::Distance(game.refs().protection->transform().position(), drag.newPos), 0.8f);
}

// The counterpart of the test above: with the drag controller off, the bot still steers but the
// shield must not follow, which shows that it has no other way to move it.
TEST(AutoplayBot, WithoutTheDragControllerTheShieldOnlyRises) {
  RealGame game(3, "bot-drags-off");
  ASSERT_TRUE(game.ok());
  game.Frames(1);
  // Switched off before the run starts, so no drag has touched the shield when its position is
  // first sampled.
  game.refs().dragArea->SetEnabled(false);
  ASSERT_TRUE(game.RunUntil(Playing, 10 * 60));
  const engine::Vec2 before = game.refs().protection->transform().position();
  game.Frames(30);
  const engine::Vec2 after = game.refs().protection->transform().position();
  EXPECT_FLOAT_EQ(after.x, before.x);
  // 30 frames are half a second, hence half of the rise speed, which is per second.
  EXPECT_NEAR(after.y - before.y, Protection::kRiseSpeed * 0.5f, 0.05f) << "rising by itself";
  // Without this the test could pass just because the bot was content with where the shield was.
  EXPECT_GT(game.bot().shieldTarget().y, after.y + 0.5f) << "while the bot wants it higher";
}

// Plays the same seed twice, one game after the other, and compares the samples exactly, with no
// tolerance for rounding.
TEST(AutoplayBot, SameSeedPlaysTheSameGame) {
  auto trace = [](uint64_t seed, const char* folder) {
    RealGame game(seed, folder);
    std::vector<float> samples;
    // An empty trace marks a game that failed to load. It is asserted on below, since two empty
    // traces would compare equal.
    if (!game.ok()) return samples;
    for (int i = 0; i < 30 * 60; ++i) {
      game.Frames(1);
      if (i % 30 == 0) {
        const engine::Vec2 p = game.refs().protection->transform().position();
        samples.push_back(p.x);
        samples.push_back(p.y);
        // The number of spawned objects shows up a difference in the track even while the shield
        // is in the same place.
        samples.push_back(static_cast<float>(game.refs().spawnRegion->childCount()));
      }
    }
    samples.push_back(static_cast<float>(MainController::gameState));
    return samples;
  };
  const std::vector<float> a = trace(11, "bot-same-a");
  const std::vector<float> b = trace(11, "bot-same-b");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST(AutoplayBot, StartsAChallengeLevelWithItsFirstDrag) {
  app::BotOptions options;
  options.mode = app::BotMode::kChallenge;
  RealGame game(5, "bot-challenge", options);
  ASSERT_TRUE(game.ok());
  bool sawLoaded = false;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        // The loaded state has passed by the time the wait ends, so the condition notes it along
        // the way.
        sawLoaded = sawLoaded || MainController::gameState == State::LOADED;
        return Playing();
      },
      10 * 60));
  EXPECT_TRUE(sawLoaded) << "Play-Challenge loads a level that waits for a drag";
  EXPECT_FALSE(MainController::IsClassicMode());
  game.Frames(10);
  EXPECT_GE(game.bot().dragsBegun(), 1);
}

TEST(AutoplayBot, ClosesTheAllCompletedFrame) {
  app::BotOptions options;
  options.mode = app::BotMode::kChallenge;
  RealGame game(2, "bot-all-done", options);
  ASSERT_TRUE(game.ok());
  // Set before the first frame is stepped, so the bot meets the finished state on its first tap of
  // Play-Challenge.
  Vantorel::Utils::SetChallengeLevel(51);  // every level played
  engine::GameObject& frame = game.refs().allCompletedHomeButton->gameObject();
  ASSERT_TRUE(game.RunUntil([&] { return frame.activeInHierarchy(); }, 10 * 60))
      << "Play-Challenge with every level played opens the all-completed frame";
  const int tapsBefore = game.bot().taps();
  ASSERT_TRUE(game.RunUntil([&] { return !frame.activeInHierarchy(); }, 5 * 60))
      << "the bot closes it with its Home button";
  // Exactly one more tap: the frame closed at the first press, with no stray taps elsewhere.
  EXPECT_EQ(game.bot().taps(), tapsBefore + 1);
}

// The bot presses where the shield is; with the shield under the pause
// button, a press there would pause the run and freeze it. Every press lands
// clear of the HUD's buttons and the run never freezes.
TEST(AutoplayBot, NeverPressesAHudButton) {
  app::BotOptions options;
  options.skill = app::BotSkill::kPrescient;
  app::HumanSkillOptions limits;
  limits.liftEverySeconds = 0.5f;  // many presses
  limits.regripSeconds = 0.1f;
  options.human = limits;
  RealGame game(9, "bot-hud", options);
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(game.RunUntil(Playing, 10 * 60));
  engine::InputSystem& input = game.input();
  std::vector<engine::Rect> buttons;  // screen pixels
  for (engine::Button* b : {game.refs().classicPause->button, game.refs().classicMenuButton}) {
    const engine::Rect c = b->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    // Canvas y grows upwards and screen y downwards. Converting the top left and bottom right
    // corners therefore gives a rectangle with positive width and height, which Contains needs.
    const engine::Vec2 p = input.viewport().CanvasToScreen({c.x, c.y + c.height});
    const engine::Vec2 q = input.viewport().CanvasToScreen({c.x + c.width, c.y});
    buttons.push_back({p.x, p.y, q.x - p.x, q.y - p.y});
  }
  const engine::Rect toggle = game.refs()
                                  .classicPause->button->gameObject()
                                  .GetComponent<engine::RectTransform>()
                                  ->WorldRect();
  // The button's rectangle is in canvas units while the shield's position is in world units, hence
  // the division.
  const engine::Vec2 underToggle = toggle.center() / engine::kCanvasUnitsPerWorldUnit;
  int presses = 0;
  bool wasDown = input.pointerDown();
  for (int i = 0; i < 20 * 60 && Playing(); ++i) {
    // Puts the shield back under the button whenever the finger is up, so the next press is drawn
    // there. During a drag it is left to the controller.
    if (!input.pointerDown()) game.refs().protection->transform().SetPosition(underToggle);
    game.Frames(1);
    // Counts the frame in which the finger goes down, not the frames it stays down, as a drag may
    // later pass over a button.
    if (input.pointerDown() && !wasDown) {
      ++presses;
      for (const engine::Rect& r : buttons) {
        EXPECT_FALSE(r.Contains(input.pointerPosition()))
            << "pressed a HUD button at " << input.pointerPosition().x << ", "
            << input.pointerPosition().y;
      }
    }
    wasDown = input.pointerDown();
    ASSERT_NE(game.engine().time.timeScale, 0.0f) << "the run froze after " << i / 60.0 << " s";
  }
  // The loop also ends when the run does, so this makes sure that enough presses were checked for
  // the result to mean something.
  EXPECT_GE(presses, 5);
}

}  // namespace
