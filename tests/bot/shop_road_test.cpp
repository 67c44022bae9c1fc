// The shopping bot's road from a run to the shop: once the balance covers the
// next character during a Classic run, it ends the run through the pause
// menu, buys the character at home, selects it, and plays on; below the price
// it plays on undisturbed. In the real Main scene.
#include <gtest/gtest.h>

#include "app/bot/autoplay_bot.h"
#include "bot/real_scene_fixture.h"
#include "framework/utils/cutils.h"
#include "screens/shop_frame.h"
#include "wallet/currency_controller.h"

namespace {

using bot_test::RealGame;
using State = MainController::GameState;

app::BotOptions Shopper() {
  app::BotOptions options;
  options.mode = app::BotMode::kShop;
  return options;
}

bool Playing() {
  return MainController::gameState == State::PLAYING;
}

TEST(ShopRoad, EndsTheRunWhenTheBalanceCoversTheNextCharacterAndBuysIt) {
  RealGame game(21, "shop-road", Shopper());
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(game.RunUntil(Playing, 10 * 60));
  ASSERT_FALSE(CUtils::IsPlayerUnlock(1));
  const int price = ShopFrame::PriceOf(1);

  // One short of the price: the run goes on.
  CurrencyController::SetBalance(price - 1);
  game.Frames(3 * 60);
  EXPECT_TRUE(Playing()) << MainController::StateName(MainController::gameState);

  CurrencyController::SetBalance(price);
  ASSERT_TRUE(game.RunUntil([] { return !Playing(); }, 10 * 60)) << "the run was not ended";
  ASSERT_TRUE(game.RunUntil([] { return CUtils::GetPlayerType() == 1; }, 60 * 60))
      << "character 1 was not bought and chosen; state "
      << MainController::StateName(MainController::gameState);
  EXPECT_TRUE(CUtils::IsPlayerUnlock(1));
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  // Then back to playing, with nothing more to buy at this balance.
  EXPECT_TRUE(game.RunUntil(Playing, 30 * 60));
  game.Frames(3 * 60);
  EXPECT_TRUE(Playing());
}

}  // namespace
