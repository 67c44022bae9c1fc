#pragma once
// Small look-keepers of the shop: the buy button's caption that centres
// itself when the price star beside it hides (SELECT, SELECTED), and the
// star store's sign-in group shown only while no wallet sign-in is stored.
#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace scenes {

class CaptionBesideIcon : public engine::Behaviour {
 public:
  engine::GameObject* icon = nullptr;
  engine::RectTransform* caption = nullptr;
  /// Where the caption sits while the icon shows, and while it does not.
  engine::Vec2 besideIcon;
  engine::Vec2 alone;

  void LateUpdate() override;
};

/// Checked on each showing, and now and then while shown: the service may
/// end a sign-in while the tab is up.
class ShownWhileSignedOut : public engine::Behaviour {
 public:
  static constexpr int kFramesBetweenChecks = 15;
  engine::GameObject* target = nullptr;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Check();
  int framesToCheck_ = 0;
};

}  // namespace scenes
