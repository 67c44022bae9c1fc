// Sign-in through the real scene and wallet service: a sign-in the service
// ended, an answer that comes after the player left, an older answer the
// panel dropped, and the home prompt at launch.
#include "money_scene_fixture.h"

namespace money_test {
namespace {

using State = MainController::GameState;

TEST_F(MoneySceneTest, ASignInTheServiceEndedIsClearedAndThePlayerSignsInAgain) {
  // Still valid on the device, unknown to the service.
  ASSERT_TRUE(services_->credentials().Set(
      {{"access_token", "ended-by-the-service"}, {"expiration_date", "2999-01-01T00:00:00"}}));
  OpenStarStore();
  Tap(w().exchange50);
  ASSERT_TRUE(Shown(w().pin));
  TapPin(kPin);
  Tap(w().access);
  ASSERT_TRUE(RunNetwork([this] { return Shown(w().login); }));
  EXPECT_FALSE(Shown(w().pin));
  EXPECT_EQ(w().loginError->text, "Your session has expired. Please sign in again.");
  EXPECT_FALSE(w().api->CheckAccessToken());
  EXPECT_EQ(
      platform::CredentialStore(services_->credentials().folder()).GetString("access_token", "?"),
      "");

  // The exchange is still pending: signing in goes on to the PIN, and pays.
  TypeSignIn(kPassword);
  ASSERT_TRUE(RunNetwork([this] { return Shown(w().pin); }));
  TapPin(kPin);
  Tap(w().access);
  ASSERT_TRUE(RunNetwork([this] { return !desk().busy() && !Shown(w().pin); }));
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(WalletBalance(), 950);

  // The wallet's own sign-in button is no dead end either.
  ASSERT_TRUE(services_->credentials().Set({{"access_token", "ended-again"}}));
  Tap(w().exchange50);
  TapPin(kPin);
  Tap(w().access);
  ASSERT_TRUE(RunNetwork([this] { return Shown(w().login); }));
  Tap(w().closeLogin);
  // SIGN IN shows again once the star store sees the sign-in gone (it looks
  // a few times a second); the player taps it when it is there.
  ASSERT_TRUE(
      RunNetwork([this] { return w().signInButton->gameObject().activeInHierarchy(); }, 60));
  Tap(w().signInButton);
  EXPECT_TRUE(Shown(w().login));
}

TEST_F(MoneySceneTest, ALateSignInAnswerOpensNothingOverARun) {
  OpenStarStore();
  Tap(w().exchange50);
  gate.Close(kLoginPath);
  TypeSignIn(kPassword);
  ASSERT_TRUE(UntilHeld());
  // The player gives up waiting, goes home and starts a run.
  Tap(w().closeLogin);
  Tap(refs().shop.homeButton);
  Tap(refs().playClassicButton);
  Frames(30);
  ASSERT_EQ(MainController::gameState, State::PLAYING);

  gate.Open();
  ASSERT_TRUE(RunNetwork([this] { return w().api->CheckAccessToken(); }));
  Frames(10);
  EXPECT_FALSE(Shown(w().pin)) << "no keypad over the run";
  EXPECT_FALSE(Shown(w().login));
  EXPECT_EQ(MainController::gameState, State::PLAYING);
}

TEST_F(MoneySceneTest, AnOlderSignInAnswerThePanelDroppedStoresNothing) {
  OpenStarStore();
  Tap(w().signInButton);
  gate.Close(kLoginPath);
  TypeSignIn(kPassword);
  ASSERT_TRUE(UntilHeld());
  // A second try with a wrong password replaces the first before it answers.
  w().password->SetText("wrong");
  w().login->LoginButtonAction();
  ASSERT_TRUE(UntilHeld(2));
  gate.Open();
  ASSERT_TRUE(RunNetwork([this] { return !w().loginError->text.empty(); }));
  RunNetwork([this] { return services_->http().activeCount() == 0; }, 120);
  Frames(10);
  EXPECT_EQ(w().loginError->text, "Incorrect email or password.");
  EXPECT_FALSE(w().api->CheckAccessToken()) << "the panel says not signed in, and so it is";
  EXPECT_EQ(services_->credentials().GetString("access_token", ""), "");
}

TEST_F(MoneySceneTest, HomeHidesThePromptAtLaunchWithAValidSignIn) {
  SignedIn();
  LoadMain();
  Frames(70);
  ASSERT_TRUE(refs().controller->startFrame->activeInHierarchy());
  EXPECT_FALSE(w().loginPrompt->activeInHierarchy());
}

TEST_F(MoneySceneTest, HomeShowsThePromptAtLaunchWithoutOne) {
  LoadMain();
  Frames(70);
  EXPECT_TRUE(w().loginPrompt->activeInHierarchy());
}

}  // namespace
}  // namespace money_test
