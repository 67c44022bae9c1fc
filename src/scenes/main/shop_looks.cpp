/*
 * Both behaviours poll in LateUpdate and are not told of changes: one compares the icon's own
 * active flag each frame, the other counts frames down before asking the wallet again.
 */
#include "scenes/main/shop_looks.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "wallet/api_manager.h"

namespace scenes {

void CaptionBesideIcon::LateUpdate() {
  if (!icon || !caption) return;
  const engine::Vec2 want = icon->activeSelf() ? besideIcon : alone;
  if (caption->anchoredPosition.x != want.x || caption->anchoredPosition.y != want.y) {
    caption->anchoredPosition = want;
  }
}

void ShownWhileSignedOut::OnEnable() {
  Check();
}

void ShownWhileSignedOut::LateUpdate() {
  if (--framesToCheck_ > 0) return;
  Check();
}

void ShownWhileSignedOut::Check() {
  framesToCheck_ = kFramesBetweenChecks;
  if (!target) return;
  // With no APIManager instance the target is shown, as if signed out.
  wallet::APIManager* api = wallet::APIManager::Instance();
  target->SetActive(!(api && api->CheckAccessToken()));
}

}  // namespace scenes
