// The character shop through the real scene: buying and selecting with the
// real buttons, paging with real drags, the tabs, and the balance labels.
#include <limits>
#include <string>

#include "engine/render/image.h"
#include "engine/render/scroll_view.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "framework/prefs/cprefs.h"
#include "framework/toast/toast.h"
#include "framework/utils/cutils.h"
#include "main_scene_fixture.h"
#include "player/my_player.h"
#include "screens/currency_ballance.h"
#include "screens/shop_frame.h"
#include "screens/snap_scroll_rect.h"
#include "wallet/currency_controller.h"
#include "wallet/tallyvo_shop_controller.h"
#include "wallet/tallyvo_shop_view.h"

namespace scenes_test {
namespace {

// Plays through the character shop with taps and drags, then reads back the button's label, the
// stored balance, the page pictures and the game state. OpenShop brings the scene to the shop, and
// GoToPage and Settle move the list and wait for it to rest, so that the buy button speaks for the
// page in view. Five pages share a scroll position from 0 to 1, which puts neighbours 0.25 apart
// and page 2 at 0.5. Tests that need stars store them before the scene is loaded.
class ShopTest : public MainSceneTest {
 protected:
  const scenes::ShopSceneRefs& shop() const { return refs().shop; }
  SnapScrollRect& pages() const { return *shop().pages; }
  // The scroll view sits on the same object as the snapping behaviour: this one gives the
  // position, pages() gives the index and the snap state.
  engine::ScrollView& scroll() const {
    return *pages().gameObject().GetComponent<engine::ScrollView>();
  }

  void OpenShop() {
    LoadMain();
    Frames(70);  // the splash has gone
    Tap(shop().openButton);
    ASSERT_EQ(MainController::gameState, State::SHOP);
  }
  /// Lets the list finish snapping.
  void Settle() {
    // The wait comes first because lerp may still be false right after a swipe, and the loop below
    // would then end before the snap had begun.
    Frames(10);  // a quick swipe picks its page a little later
    RunUntil([this] { return !pages().lerp; }, 120);
    Frames(20);
  }
  // Goes forwards only: from page 0 to 2 it taps twice, and at or beyond the target it just
  // settles. The page must exist, since the loop ends only when the index reaches it.
  void GoToPage(int page) {
    while (pages().index < page) Tap(shop().nextPage);
    Settle();
  }
  // The type is used as a child index, so the pages must lie under the content in character order.
  // activeSelf reads the picture's own flag, whether or not the panel around it is shown.
  bool ImageShown(int type) const {
    auto* content = &scroll().content->gameObject();
    for (engine::GameObject* child : content->children()[static_cast<size_t>(type)]->children()) {
      if (child->name() == "Image") return child->activeSelf();
    }
    return false;
  }
  std::string ButtonText() const { return shop().buyText->text; }
  engine::Vec2 ListCentre() const {
    return pages().gameObject().GetComponent<engine::RectTransform>()->WorldRect().center();
  }
};

TEST_F(ShopTest, AFreshInstallOpensOnTheChosenFirstCharacter) {
  OpenShop();
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_EQ(pages().index, 0);
  EXPECT_EQ(ButtonText(), "SELECTED");
  // The chosen character's page has nothing left to do, so its button is off.
  EXPECT_FALSE(shop().buyButton->interactable);
  EXPECT_TRUE(ImageShown(0));
  for (int type = 1; type < 5; ++type) EXPECT_FALSE(ImageShown(type)) << type;
  EXPECT_TRUE(shop().charactersPanel->activeInHierarchy());
  EXPECT_FALSE(shop().starsPanel->activeInHierarchy());
  // Pages beyond the owned one show their price.
  GoToPage(4);
  EXPECT_EQ(ButtonText(), "150");
  // The button stays on with a balance of 0 against a price of 150; being short of stars is
  // answered on the tap, not by disabling it.
  EXPECT_TRUE(shop().buyButton->interactable);
}

TEST_F(ShopTest, BuyingThenSelectingACharacter) {
  // Exactly the price of page 2, so 75 - 75 leaves 0 and shows that an equal balance is enough.
  CPrefs::SetInt("coins", 75);
  OpenShop();
  GoToPage(2);
  ASSERT_EQ(ButtonText(), "75");
  Tap(shop().buyButton);
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_TRUE(CUtils::IsPlayerUnlock(2));
  EXPECT_TRUE(ImageShown(2));
  EXPECT_EQ(ButtonText(), "SELECT");
  EXPECT_EQ(CUtils::GetPlayerType(), 0);  // bought, not chosen
  EXPECT_EQ(MainController::gameState, State::SHOP);

  // The same button now selects, because the character is owned. Unlike buying, this also leaves
  // the shop for the home frame.
  Tap(shop().buyButton);
  EXPECT_EQ(CUtils::GetPlayerType(), 2);
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_TRUE(mc().startFrame->activeInHierarchy());
  ASSERT_NE(refs().player->icon, nullptr);
  EXPECT_EQ(refs().player->icon->sprite, refs().player->iconSprites[2]);
  EXPECT_EQ(CurrencyController::GetBalance(), 0);  // selecting costs nothing
}

// The caption stands beside the price star while there is one and in the
// button's middle for SELECT and SELECTED; the star balance sits inside the
// panel's frame whatever its width.
TEST_F(ShopTest, TheBuyCaptionCentresWithoutItsStarAndTheBalanceStaysInThePanel) {
  CPrefs::SetInt("coins", 1234567);
  OpenShop();
  auto centreX = [](const engine::Behaviour* b) {
    return b->gameObject().GetComponent<engine::RectTransform>()->WorldRect().center().x;
  };
  const float button = centreX(shop().buyButton);
  Frames(2);
  ASSERT_EQ(ButtonText(), "SELECTED");
  EXPECT_NEAR(centreX(shop().buyText), button, 1.0f);
  GoToPage(1);
  ASSERT_EQ(ButtonText(), "50");
  EXPECT_GT(centreX(shop().buyText), button + 20.0f) << "beside the price star";
  Tap(shop().buyButton);
  Frames(2);
  ASSERT_EQ(ButtonText(), "SELECT");
  EXPECT_NEAR(centreX(shop().buyText), button, 1.0f);

  // The panel's frame is 4 % of its width; the pill stays inside it.
  const engine::GameObject* panel = &shop().homeButton->transform().parent()->gameObject();
  const engine::Rect p = panel->GetComponent<engine::RectTransform>()->WorldRect();
  const float frame = p.width * 0.04f;
  for (const engine::Transform* t : panel->transform().children()) {
    if (t->gameObject().name() != "Star") continue;
    const engine::Rect pill = t->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_LE(pill.x + pill.width, p.x + p.width - frame);
    EXPECT_GE(pill.x, p.x + frame);
  }
}

TEST_F(ShopTest, TooSmallABalanceOnlyShowsTheToast) {
  // One star short of the price of 75, the closest balance that must be refused.
  CPrefs::SetInt("coins", 74);
  OpenShop();
  GoToPage(2);
  Tap(shop().buyButton);
  EXPECT_EQ(CurrencyController::GetBalance(), 74);
  EXPECT_FALSE(CUtils::IsPlayerUnlock(2));
  EXPECT_FALSE(ImageShown(2));
  EXPECT_EQ(ButtonText(), "75");
  EXPECT_EQ(MainController::gameState, State::SHOP);
  ASSERT_NE(Toast::instance, nullptr);
  EXPECT_TRUE(Toast::instance->isShowing);
  auto* message = Toast::instance->messageTransform->gameObject().GetComponent<engine::Text>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "Not enough stars!");
  // 200 frames are about 3.3 s, which leaves some 1.3 s for the slide-out after the 2 s.
  Frames(200);  // 2 s and the slide-out
  EXPECT_FALSE(Toast::instance->isShowing);
}

TEST_F(ShopTest, AQuickSwipePicksThePageFromWhereTheListIsThen) {
  OpenShop();
  GoToPage(1);
  // Set by hand so that FastSwipePage can be asked directly, without a drag: 1 heads for later
  // pages, -1 for earlier ones.
  pages().direction = 1;
  struct Case {
    float position;
    int page;
  } cases[] = {{0.31f, 2}, {0.27f, 1}, {0.25f, 1}, {0.99f, 4}};
  // Times 4, the positions become page steps: 0.31 is 1.24 and goes on to page 2, while 0.27 is
  // 1.08, too little past page 1 to leave it. 0.99 is 3.96 and gives the last page, 4.
  for (const Case& c : cases) EXPECT_EQ(pages().FastSwipePage(c.position), c.page) << c.position;
  pages().direction = -1;
  EXPECT_EQ(pages().FastSwipePage(0.2f), 1);
  EXPECT_EQ(pages().FastSwipePage(0.1f), 0);

  // A real flick to the left: four frames, well under 0.15 s.
  const engine::Vec2 centre = ListCentre();
  // The direct calls above only return a page, so the list still rests on page 1 and one flick
  // should bring it to page 2.
  Drag(centre + engine::Vec2{150, 0}, centre - engine::Vec2{150, 0}, 3);
  Settle();
  EXPECT_EQ(pages().index, 2);
  EXPECT_NEAR(scroll().horizontalNormalizedPosition(), 0.5f, 0.002f);
  EXPECT_EQ(ButtonText(), "75");
}

TEST_F(ShopTest, ASlowDragSettlesOnTheNearestPage) {
  OpenShop();
  GoToPage(2);
  // From 0.5 to near 0.75: the content moves left by a little under a page.
  const engine::Vec2 centre = ListCentre();
  // Forty steps take about two thirds of a second, too long for a quick swipe, so the nearest
  // resting place decides: 0.75, which is page 3 of 0 to 4.
  Drag(centre + engine::Vec2{300, 0}, centre - engine::Vec2{330, 0}, 40);
  Settle();
  EXPECT_EQ(pages().index, 3);
  EXPECT_NEAR(scroll().horizontalNormalizedPosition(), 0.75f, 0.002f);
  EXPECT_EQ(ButtonText(), "125");
  // The current page is the large one.
  auto page = scroll().content->gameObject().children();
  EXPECT_NEAR(page[3]->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(page[2]->transform().localScale().x, 0.8f, 1e-3f);
}

TEST_F(ShopTest, TabsSwitchPanelsAndTheShopReopensOnCharacters) {
  OpenShop();
  Tap(shop().starsTab);
  EXPECT_FALSE(shop().charactersPanel->activeInHierarchy());
  EXPECT_TRUE(shop().starsPanel->activeInHierarchy());
  Tap(shop().starsTab);  // the tab that is on stays on
  EXPECT_TRUE(shop().starsPanel->activeInHierarchy());
  EXPECT_TRUE(shop().starsTab->isOn());

  // The shop is left with the stars tab on, so finding the characters panel after reopening proves
  // that the choice is reset.
  Tap(shop().homeButton);
  ASSERT_EQ(MainController::gameState, State::START);
  Tap(shop().openButton);
  EXPECT_TRUE(shop().charactersPanel->activeInHierarchy());
  EXPECT_FALSE(shop().starsPanel->activeInHierarchy());
  EXPECT_TRUE(shop().charactersTab->isOn());
  EXPECT_FALSE(shop().starsTab->isOn());
}

TEST_F(ShopTest, CreditsAndDebitsTellTheirListenersAndEveryLabel) {
  LoadMain();
  int changes = 0;
  int credited = 0;
  // The events are static and outlive this test, while the listeners capture its local counters by
  // reference. The returned ids are kept so that both can be removed before those counters go.
  const int a = CurrencyController::onBalanceChanged.AddListener([&] { ++changes; });
  const int b = CurrencyController::onBallanceIncreased.AddListener([&](int n) { credited += n; });
  CurrencyController::CreditBalance(5);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(credited, 5);
  // 6 is more than the balance of 5, so the debit is refused and no change is announced.
  EXPECT_FALSE(CurrencyController::DebitBalance(6));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(CurrencyController::DebitBalance(2));
  EXPECT_EQ(changes, 2);
  // A debit raises the general change event but not the increase event, so the credited sum stays
  // at 5.
  EXPECT_EQ(credited, 5);
  CurrencyController::onBalanceChanged.RemoveListener(a);
  CurrencyController::onBallanceIncreased.RemoveListener(b);
  Frames(1);
  // The home frame's star count shows the stored balance.
  auto* star = mc().startFrame->GetComponentInChildren<CurrencyBallance>();
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->gameObject().GetComponent<engine::Text>()->text, "3");

  // A balance at the top of the range stays there.
  CurrencyController::SetBalance(std::numeric_limits<int>::max() - 1);
  // Adding 10 would pass the largest int, and signed overflow is undefined in C++, so the credit
  // has to stop at the maximum.
  CurrencyController::CreditBalance(10);
  EXPECT_EQ(CurrencyController::GetBalance(), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace scenes_test
