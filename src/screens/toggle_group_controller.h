#pragma once
// The shop's two tabs, characters and star store: the characters toggle shows
// one panel or the other, and the shop always reopens on the characters tab.
// The star tab's toggle joins the group, so a tap on either tab switches.
#include "engine/behaviour.h"
#include "engine/connection.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

class ToggleGroupController : public engine::Behaviour {
 public:
  engine::Toggle* toggle = nullptr;
  engine::Toggle* toggleStars = nullptr;
  engine::GameObject* character = nullptr;
  engine::GameObject* stars = nullptr;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Show(bool characters);
  engine::Connection toggleChanged_;
  engine::Connection starsChanged_;
};
