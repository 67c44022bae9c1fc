// The shop is a menu: it pages, scales and times its messages on real time,
// so it works the same when a focus change at game over has left the game's
// time scale at 0. Through the real scene, with a real run ending.
#include "engine/render/scroll_view.h"
#include "engine/render/text.h"
#include "framework/toast/toast.h"
#include "scenes/main_scene_fixture.h"
#include "screens/snap_scroll_rect.h"

namespace money_test {
namespace {

using scenes_test::MainSceneTest;
using State = MainController::GameState;

class ShopOnRealTimeTest : public MainSceneTest {
 protected:
  /// A Classic run that ends (no connection: no continue offer), a focus
  /// change at its game over, then the shop.
  void OpenShopAfterAFocusChangeAtGameOver() {
    LoadMain();
    Frames(70);
    Tap(refs().playClassicButton);
    ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::GAME_OVER; }, 60 * 40));
    // The game-over home is up once the run has been reset.
    ASSERT_TRUE(RunUntil([this] { return mc().startFrame->activeInHierarchy(); }, 300));
    Frames(30);
    input().SetApplicationPaused(true);
    Frames(2);
    input().SetApplicationPaused(false);
    Frames(2);
    ASSERT_EQ(engine_->time.timeScale, 0.0f) << "the state the fault needs";
    Tap(refs().shop.openButton);
    ASSERT_EQ(MainController::gameState, State::SHOP);
  }
  float ListPosition() const {
    return refs()
        .shop.pages->gameObject()
        .GetComponent<engine::ScrollView>()
        ->horizontalNormalizedPosition();
  }
  std::string ToastText() const {
    if (!Toast::instance || !Toast::instance->isShowing) return "";
    return Toast::instance->messageTransform->gameObject().GetComponent<engine::Text>()->text;
  }
};

TEST_F(ShopOnRealTimeTest, AfterAFocusChangeAtGameOverTheListShowsThePageItSells) {
  OpenShopAfterAFocusChangeAtGameOver();
  const SnapScrollRect& list = *refs().shop.pages;
  ASSERT_EQ(list.index, 0);
  Tap(refs().shop.nextPage);
  Frames(60);
  EXPECT_EQ(list.index, 1);
  EXPECT_EQ(refs().shop.buyText->text, "50");
  EXPECT_NEAR(ListPosition(), 0.25f, 0.01f) << "the picture moved with the dot and the price";
  const auto& pages = list.scroll->content->gameObject().children();
  EXPECT_NEAR(pages[1]->transform().localScale().x, list.scaleItem.scaleTo, 0.01f);
  EXPECT_NEAR(pages[0]->transform().localScale().x, list.scaleItem.scaleNormal, 0.01f);

  // A slow drag settles on the nearest page as well.
  Drag({300, 70}, {-420, 70}, 40);
  Frames(60);
  EXPECT_EQ(list.index, 2);
  EXPECT_NEAR(ListPosition(), 0.5f, 0.01f);
}

TEST_F(ShopOnRealTimeTest, NotEnoughStarsGoesAfterItsTwoSecondsWhileTheGameIsPaused) {
  OpenShopAfterAFocusChangeAtGameOver();
  Tap(refs().shop.nextPage);
  Frames(60);
  Tap(refs().shop.buyButton);
  EXPECT_EQ(ToastText(), "Not enough stars!");
  Frames(100);  // 1.7 s
  EXPECT_EQ(ToastText(), "Not enough stars!");
  Frames(80);  // past 2 s and its slide-out
  EXPECT_EQ(ToastText(), "");
}

}  // namespace
}  // namespace money_test
