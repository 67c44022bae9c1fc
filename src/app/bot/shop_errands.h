#pragma once
// What the shopping bot does between runs, one step at a time, through the
// controls a player uses: when the balance covers the next character it opens
// the shop, pages to it, buys it and selects it; given a wallet account, it
// signs in once (typing the e-mail, Tab, the password, Enter) and exchanges 50
// for stars once, tapping the PIN on the keypad. A run that earns the next
// character's price is ended the way a player ends one to go shopping: the
// pause menu's button, then MENU, which goes home.
#include <string>

namespace engine {
class GameObject;
}
namespace scenes {
struct MainSceneRefs;
}

namespace app {

/// A wallet account for the bot; empty fields mean none.
struct BotWallet {
  std::string email;
  std::string password;
  std::string pin;
  bool given() const { return !email.empty() && !password.empty() && !pin.empty(); }
  /// From NIMBORA_BOT_WALLET_EMAIL, _PASSWORD and _PIN.
  static BotWallet FromEnvironment();
};

struct ShopStep {
  enum class Kind { kNone, kTap, kType, kKey };
  Kind kind = Kind::kNone;
  engine::GameObject* target = nullptr;
  std::string text;
  int key = 0;
};

class ShopErrands {
 public:
  /// The amount the bot exchanges.
  static constexpr int kExchangeAmount = 50;
  /// Steps (one per tap cooldown) the bot waits for a wallet answer before
  /// it gives up.
  static constexpr int kWalletPatienceSteps = 120;

  explicit ShopErrands(BotWallet wallet) : wallet_(std::move(wallet)) {}

  /// The next step while the game is at home or in the shop; kNone when the
  /// bot has nothing to do there now (it then plays on).
  ShopStep Next(const scenes::MainSceneRefs& refs);

  /// Whether the balance covers the next character, so a run under way is
  /// worth ending to go and buy it.
  bool WantsToShop() const;
  /// The next step of ending the run under way to go home: the pause menu's
  /// button, then the pause dialog's MENU (`dialogMenu`, nullptr while the
  /// dialog is not up). kNone when neither shows.
  ShopStep EndRun(const scenes::MainSceneRefs& refs, engine::GameObject* dialogMenu);
  /// Runs ended to go shopping, for tests and the log.
  int runsEndedToShop() const { return runsEnded_; }

  int charactersBought() const { return bought_; }
  bool exchangeTried() const { return exchangeDone_; }

 private:
  enum class Errand { kNone, kBuy, kExchange };
  Errand Choose() const;
  ShopStep Buy(const scenes::MainSceneRefs& refs);
  ShopStep Exchange(const scenes::MainSceneRefs& refs);
  ShopStep Finish(const scenes::MainSceneRefs& refs);

  BotWallet wallet_;
  Errand errand_ = Errand::kNone;
  int target_ = 0;
  int bought_ = 0;
  int runsEnded_ = 0;
  bool exchangeDone_ = false;
  // Sign-in typing progress, and how long a wallet answer has been awaited.
  int typed_ = 0;
  int waited_ = 0;
  size_t pinTapped_ = 0;
  bool accessPressed_ = false;
};

}  // namespace app
