// An exchange the service accepts is credited exactly once whatever the
// player does while it shows SENDING...: closing the panel and going through
// Pause -> Menu (the game scene is torn down and built again), quitting with
// Escape twice, or the process ending before the answer.
#include <chrono>
#include <limits>
#include <thread>

#include "engine/scene.h"
#include "framework/dialogs/dialog_controller.h"
#include "money_scene_fixture.h"

namespace money_test {
namespace {

using State = MainController::GameState;
constexpr const char* kNote = wallet::ExchangeDesk::kPendingExchangeKey;

engine::Button* DialogButton(engine::Engine& engine, const char* name) {
  engine::GameObject* o = engine.scenes.activeScene()->Find(name);
  return o ? o->GetComponent<engine::Button>() : nullptr;
}

TEST_F(MoneySceneTest, AnExchangeSentBeforePauseMenuIsCreditedOnceAfterTheSceneIsGone) {
  SignedIn();
  OpenStarStore();
  SendHeldExchange(w().exchange50);
  EXPECT_EQ(StoredOnDisk(kNote), 50) << "the note is on disk before the answer";

  // The player closes the panel, goes home, starts a run and picks Menu.
  Tap(w().closePin);
  Tap(refs().shop.homeButton);
  Tap(refs().playClassicButton);
  Frames(30);
  ASSERT_EQ(MainController::gameState, State::PLAYING);
  Tap(refs().classicMenuButton);
  Frames(30);
  Tap(DialogButton(*engine_, "Menu"));
  Frames(2);
  ASSERT_EQ(engine_->scenes.activeScene()->buildIndex(), 0) << "the game scene is gone";

  gate.Open();
  ASSERT_TRUE(RunNetwork([this] { return !desk().busy(); }));
  EXPECT_EQ(WalletBalance(), 950);
  EXPECT_EQ(Purchases(), 1);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(StoredOnDisk("coins"), 10);
  EXPECT_EQ(StoredOnDisk(kNote), -1) << "cleared with the credit";

  // The game comes back with the stars, and says nothing about the exchange.
  ASSERT_TRUE(RunUntil([] { return scenes::CurrentMainSceneRefs() != nullptr; }, 420));
  Frames(200);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(ToastText(), "");
  EXPECT_EQ(TallyvoShopController::acceptedTotal, 1);
}

TEST_F(MoneySceneTest, EscapeTwiceDuringSendingWaitsForTheAnswerBeforeTheProgramEnds) {
  SignedIn();
  OpenStarStore();
  SendHeldExchange(w().exchange250);
  input().InjectKey(engine::Key::kEscape);
  Frames(30);
  input().InjectKey(engine::Key::kEscape);
  Frames(2);
  ASSERT_TRUE(engine_->app.quitRequested());

  // The service answers a little after the quit began; the services close
  // as the program's do, which waits for it.
  std::thread answer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    gate.Open();
  });
  const auto start = std::chrono::steady_clock::now();
  services_.reset();
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  answer.join();
  EXPECT_GE(waited, 0.25);
  EXPECT_EQ(WalletBalance(), 750);
  EXPECT_EQ(StoredOnDisk("coins"), 50);
  EXPECT_EQ(StoredOnDisk(kNote), -1);
}

TEST_F(MoneySceneTest, AStartThatFindsAnUnansweredExchangeSaysSoOnce) {
  // What a process killed between Access and the answer leaves behind.
  services_.reset();
  platform::SettingsStore::Open(SettingsPath())->SetInt(kNote, 250);
  scenes::GameServicesOptions so;
  so.dataDir = dir_.File("data");
  so.deployment = deployment;
  std::string error;
  services_ = scenes::GameServices::Create(*engine_, so, &error);
  ASSERT_TRUE(services_) << error;

  LoadMain();
  ASSERT_TRUE(RunUntil([this] { return !ToastText().empty(); }, 200));
  EXPECT_EQ(ToastText(),
            "An exchange of 250 may not have completed. Please check your Tallyvo wallet.");
  EXPECT_EQ(StoredOnDisk(kNote), -1);
  EXPECT_EQ(CurrencyController::GetBalance(), 0) << "nothing is credited on a guess";

  // Once: the next start of the game scene says nothing.
  engine_->scenes.LoadScene("Main");
  Frames(400);
  EXPECT_EQ(ToastText(), "");
}

TEST_F(MoneySceneTest, OneExchangeAtATime) {
  SignedIn();
  OpenStarStore();
  SendHeldExchange(w().exchange50);
  // The panel is closed and the other exchange pressed while the first is
  // on its way: refused, so the first answer cannot close and forget it.
  Tap(w().closePin);
  Tap(w().exchange250);
  EXPECT_FALSE(Shown(w().pin));
  EXPECT_EQ(ToastText(), wallet::ExchangeDesk::kBusyText);
  EXPECT_EQ(w().shopController->exchangeValue, 50);

  gate.Open();
  ASSERT_TRUE(RunNetwork([this] { return !desk().busy(); }));
  Frames(5);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(Purchases(), 1);
  // Once it has ended the next one opens as usual.
  Tap(w().exchange250);
  EXPECT_TRUE(Shown(w().pin));
  EXPECT_EQ(w().shopController->exchangeValue, 250);
}

TEST_F(MoneySceneTest, StarsTheBalanceCannotHoldAreRefusedBeforeAnyMoneyMoves) {
  SignedIn();
  LoadMain();
  CurrencyController::SetBalance(std::numeric_limits<int>::max() - 3);
  OpenStarStore(false);
  // Said at the button: the keypad does not open.
  Tap(w().exchange50);
  EXPECT_FALSE(Shown(w().pin));
  EXPECT_EQ(ToastText(), wallet::ExchangeDesk::kBalanceFullText);
  // 250 buys 50 stars, which do not fit either; 100 buys none, and may go.
  Tap(w().exchange250);
  EXPECT_FALSE(Shown(w().pin));
  w().shopController->StartExChange(100);
  EXPECT_TRUE(Shown(w().pin));
  Tap(w().closePin);

  // The balance filled up while the keypad was open: the desk refuses too.
  CurrencyController::SetBalance(0);
  Tap(w().exchange50);
  ASSERT_TRUE(Shown(w().pin));
  CurrencyController::SetBalance(std::numeric_limits<int>::max() - 3);
  TapPin(kPin);
  Tap(w().access);
  Frames(5);
  EXPECT_EQ(w().pinError->text, wallet::ExchangeDesk::kBalanceFullText);
  EXPECT_FALSE(desk().busy());
  EXPECT_EQ(WalletBalance(), 1000);
  EXPECT_EQ(Purchases(), 0);
  EXPECT_EQ(StoredOnDisk(kNote), -1);
  EXPECT_EQ(CurrencyController::GetBalance(), std::numeric_limits<int>::max() - 3);

  // Ten stars fit exactly at max - 10.
  CurrencyController::SetBalance(std::numeric_limits<int>::max() - 10);
  Tap(w().tryAgain);
  TapPin(kPin);
  Tap(w().access);
  ASSERT_TRUE(RunNetwork([this] { return !w().pin->pincontroller->sending(); }));
  EXPECT_EQ(CurrencyController::GetBalance(), std::numeric_limits<int>::max());
  EXPECT_EQ(WalletBalance(), 950);
}

}  // namespace
}  // namespace money_test
