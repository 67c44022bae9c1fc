#pragma once
// The character shop: a paging list of the five characters (player types 0 to
// 4) and one button that buys the character on the page or, once owned,
// makes it the rocket's. The list opens on the chosen character.
#include <array>
#include <memory>

#include "engine/behaviour.h"
#include "engine/connection.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollView;
class Sprite;
class Text;
}  // namespace engine
class MainController;
class MyPlayer;
class SnapScrollRect;

class ShopFrame : public engine::Behaviour {
 public:
  /// Prices by player type; a page beyond the table costs the last price.
  static constexpr std::array<int, 5> PRICES = {0, 50, 75, 125, 150};
  static constexpr const char* kNotEnoughStars = "Not enough stars!";
  static constexpr float kToastSeconds = 2.0f;

  SnapScrollRect* snapScrollRect = nullptr;
  /// Its content has one child per character, each with a child "Image".
  engine::ScrollView* scrollRect = nullptr;
  engine::Button* button = nullptr;
  std::shared_ptr<engine::Sprite> selectSprite;
  std::shared_ptr<engine::Sprite> buySprite;
  engine::Image* rubyIcon = nullptr;
  engine::Text* buttonText = nullptr;
  /// The rocket that carries the chosen icon, and the flow that goes home.
  MyPlayer* player = nullptr;
  MainController* controller = nullptr;

  static int PriceOf(int type);

  void Start() override;
  void OnDestroy() override;

  /// The Buy/Select button.
  void SelectTypeClick();
  void UpdateButton(int index);
  void OnPageChanged(int index);

 private:
  engine::GameObject* CharacterImage(int type) const;
  engine::Connection pageChanged_;
};
