#pragma once
// The controls of the shop and the wallet screens that tools outside the game
// press (the bot, the scene tests), filled by the scene builder.
#include <array>

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace engine
class LoginTallyvoView;
class PinTallyvoView;
class ShopFrame;
class SnapScrollRect;
class StarsBayManager;
class TallyvoShopController;
class TallyvoShopView;
namespace wallet {
class APIManager;
}

namespace scenes {

struct ShopSceneRefs {
  /// Home frame: opens the shop.
  engine::Button* openButton = nullptr;
  ShopFrame* frame = nullptr;
  SnapScrollRect* pages = nullptr;
  engine::Button* buyButton = nullptr;
  engine::Text* buyText = nullptr;
  engine::Button* previousPage = nullptr;
  engine::Button* nextPage = nullptr;
  engine::Button* homeButton = nullptr;
  engine::Toggle* charactersTab = nullptr;
  engine::Toggle* starsTab = nullptr;
  engine::GameObject* charactersPanel = nullptr;
  engine::GameObject* starsPanel = nullptr;
};

struct WalletSceneRefs {
  wallet::APIManager* api = nullptr;
  TallyvoShopController* shopController = nullptr;
  TallyvoShopView* shopView = nullptr;
  StarsBayManager* starsBay = nullptr;
  /// Star store: the exchange buttons by amount and the wallet sign-in button.
  engine::Button* exchange50 = nullptr;
  engine::Button* exchange250 = nullptr;
  engine::Button* signInButton = nullptr;
  /// Hidden after a sign-in.
  engine::GameObject* signInHint = nullptr;
  /// Home frame: the sign-in prompt.
  engine::GameObject* loginPrompt = nullptr;

  LoginTallyvoView* login = nullptr;
  engine::InputField* email = nullptr;
  engine::InputField* password = nullptr;
  engine::Button* loginButton = nullptr;
  engine::Button* closeLogin = nullptr;
  engine::Text* loginError = nullptr;
  engine::Button* forgotButton = nullptr;
  engine::InputField* forgotEmail = nullptr;
  engine::Button* submitForgot = nullptr;
  engine::Button* closeForgot = nullptr;
  engine::Text* forgotError = nullptr;
  engine::Text* forgotSuccess = nullptr;
  engine::Button* loginDownload = nullptr;

  PinTallyvoView* pin = nullptr;
  std::array<engine::Button*, 10> digits{};
  engine::Button* deleteKey = nullptr;
  engine::InputField* pinField = nullptr;
  engine::Button* access = nullptr;
  engine::Button* closePin = nullptr;
  engine::Button* tryAgain = nullptr;
  engine::Button* pinDownload = nullptr;
  engine::Text* pinError = nullptr;
  engine::Text* pinExplanation = nullptr;
};

}  // namespace scenes
