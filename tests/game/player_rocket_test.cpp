// The rocket: its rope length rule, the fatal hit counted once per run, the
// break sequence and reset, the icon of the chosen character and the flame.
#include <cmath>
#include <string>
#include <vector>

#include "player_fixture.h"

namespace player_test {
namespace {

TEST(RopeScale, ThreePerWholeUnitOfDistance) {
  struct Case {
    float distance;
    float scale;
  };
  const Case cases[] = {
      {0.0f, 0.0f},   {0.99f, 0.0f}, {1.0f, 3.0f},
      {1.5f, 3.0f},   {1.99f, 3.0f}, {std::nextafter(2.0f, 0.0f), 3.0f},
      {2.0f, 6.0f},   {2.7f, 6.0f},  {3.0f, 9.0f},
      {10.4f, 30.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MyPlayer::RopeScaleForDistance(c.distance), c.scale) << "d = " << c.distance;
  }
}

using RocketTest = PlayerWorld;

TEST_F(RocketTest, RopeFollowsTheDistanceToTheRocketOnlyWhilePlaying) {
  struct Case {
    float dx;
    float scale;
  };
  // Offsets along x from the rocket, so the distance is exactly the offset.
  const Case cases[] = {{0.99f, 0.0f}, {1.0f, 3.0f}, {2.7f, 6.0f}, {-3.2f, 9.0f}};
  Play();
  for (const Case& c : cases) {
    ropePart->transform().SetPosition({kRocketPosition.x + c.dx, kRocketPosition.y});
    Frames(1);
    EXPECT_FLOAT_EQ(rope->distanceConstraints.stretchingScale, c.scale) << "dx = " << c.dx;
  }
  // Outside PLAYING the last scale stays, whatever the distance.
  MainController::gameState = State::PAUSED;
  ropePart->transform().SetPosition({kRocketPosition.x + 1.0f, kRocketPosition.y});
  Frames(2);
  EXPECT_FLOAT_EQ(rope->distanceConstraints.stretchingScale, 9.0f);
}

TEST_F(RocketTest, TwoObstaclesInOneStepMakeOneFatalHit) {
  Play();
  ropePart->transform().SetPosition({kRocketPosition.x + 2.0f, kRocketPosition.y});
  Frames(1);
  ASSERT_FLOAT_EQ(rope->distanceConstraints.stretchingScale, 6.0f);
  // Mirror images: they reach the rocket in the same step.
  Box("Obstacle", {kRocketPosition.x - 1.6f, kRocketPosition.y}, {5, 0});
  Box("Obstacle", {kRocketPosition.x + 1.6f, kRocketPosition.y}, {-5, 0});
  Steps(15);

  ASSERT_EQ(hits->obstacleContactFrames.size(), 2u);
  EXPECT_EQ(hits->obstacleContactFrames[0], hits->obstacleContactFrames[1]);
  EXPECT_EQ(TimesPlayed("hit"), 1);
  EXPECT_EQ(TimesPlayed("break"), 1);
  EXPECT_EQ(LooseIcons().size(), 1u);
  // Offline the controller breaks the rocket and ends the game at once.
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);
  EXPECT_FLOAT_EQ(rope->distanceConstraints.stretchingScale, 0.0f);
}

TEST_F(RocketTest, ContactsWithAnythingButObstaclesAreIgnored) {
  Play();
  Box("Ruby", {kRocketPosition.x - 1.6f, kRocketPosition.y}, {5, 0});
  Box("Protection", {kRocketPosition.x + 1.6f, kRocketPosition.y}, {-5, 0});
  Steps(15);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(TimesPlayed("hit"), 0);
  EXPECT_TRUE(LooseIcons().empty());
}

TEST_F(RocketTest, AnObstacleOutsidePlayingIsNoHit) {
  MainController::gameState = State::PAUSED;  // the continue offer is up
  Box("Obstacle", {kRocketPosition.x - 1.6f, kRocketPosition.y}, {5, 0});
  Steps(15);
  EXPECT_FALSE(hits->obstacleContactFrames.empty()) << "the contact itself happened";
  EXPECT_EQ(MainController::gameState, State::PAUSED);
  EXPECT_EQ(TimesPlayed("hit"), 0);
}

TEST_F(RocketTest, BreakLeavesAWreckObstaclesPassAndResetMakesItSolid) {
  CUtils::SetPlayerType(3);
  player->UpdateSprite();
  icon->gameObject().SetActive(true);
  rope->rendererEnabled = true;
  const engine::Vec2 iconAt = icon->transform().position();

  player->GameOver();
  EXPECT_FALSE(icon->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(rope->distanceConstraints.stretchingScale, 0.0f);
  EXPECT_FALSE(rope->rendererEnabled);
  EXPECT_TRUE(rocketCollider->isTrigger());
  EXPECT_TRUE(rocketAnimator->GetTrigger("Break"));
  EXPECT_EQ(MainController::gameState, State::GAME_OVER);

  const auto loose = LooseIcons();
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_EQ(loose[0]->transform().parent(), nullptr);
  EXPECT_NEAR(loose[0]->transform().position().x, iconAt.x, 1e-5f);
  EXPECT_NEAR(loose[0]->transform().position().y, iconAt.y, 1e-5f);
  EXPECT_FLOAT_EQ(loose[0]->transform().localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(loose[0]->transform().localScale().y, 0.7f);
  EXPECT_EQ(loose[0]->GetComponent<engine::SpriteRenderer>()->sprite, player->iconSprites[3]);

  // Break at once, the dying sound half a second of game time later.
  EXPECT_EQ(Played(), std::vector<std::string>{"break"});
  Frames(25);
  EXPECT_EQ(TimesPlayed("die"), 0);
  Frames(10);
  EXPECT_EQ(TimesPlayed("die"), 1);

  // An obstacle crossing the wreck makes no solid contact.
  MainController::gameState = State::PLAYING;
  Box("Obstacle", {kRocketPosition.x - 1.6f, kRocketPosition.y}, {5, 0});
  Steps(15);
  EXPECT_TRUE(hits->obstacleContactFrames.empty());
  EXPECT_EQ(TimesPlayed("hit"), 0);

  player->Reset();
  EXPECT_FALSE(rocketCollider->isTrigger());
  EXPECT_FALSE(icon->gameObject().activeSelf());
  EXPECT_FALSE(rope->rendererEnabled);
  Box("Obstacle", {kRocketPosition.x + 1.6f, kRocketPosition.y}, {-5, 0});
  Steps(15);
  EXPECT_FALSE(hits->obstacleContactFrames.empty()) << "solid again after Reset";
}

TEST_F(RocketTest, IconFollowsTheChosenCharacterAndFallsBackToTheFirst) {
  EXPECT_EQ(icon->sprite, player->iconSprites[0]) << "type 0 when nothing is stored";
  CUtils::SetPlayerType(4);
  EXPECT_EQ(icon->sprite, player->iconSprites[0]) << "only UpdateSprite re-reads the type";
  player->UpdateSprite();
  EXPECT_EQ(icon->sprite, player->iconSprites[4]);

  // A stored type with no icon (a damaged or foreign save) shows type 0.
  CUtils::SetPlayerType(7);
  player->UpdateSprite();
  EXPECT_EQ(icon->sprite, player->iconSprites[0]);
  CUtils::SetPlayerType(-1);
  player->GameOver();
  ASSERT_EQ(LooseIcons().size(), 1u);
  EXPECT_EQ(LooseIcons()[0]->GetComponent<engine::SpriteRenderer>()->sprite,
            player->iconSprites[0]);
}

TEST_F(RocketTest, FlameShowsOnePicturePerFrameAndWraps) {
  fire->SetActive(true);
  auto* renderer = fire->GetComponent<engine::SpriteRenderer>();
  flame->sprites = {Picture("f0"), Picture("f1"), Picture("f2")};
  flame->curId = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    shown.push_back(renderer->sprite->name());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1", "f2"}));

  // Frames, not time: a paused game still flickers.
  engine().time.timeScale = 0;
  Frames(1);
  EXPECT_EQ(renderer->sprite->name(), "f0");

  flame->sprites = {Picture("only")};
  Frames(3);
  EXPECT_EQ(renderer->sprite->name(), "only");
  EXPECT_EQ(flame->curId, 0);
}

}  // namespace
}  // namespace player_test
