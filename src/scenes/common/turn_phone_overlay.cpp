#include "scenes/common/turn_phone_overlay.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "scenes/common/ui_kit.h"

namespace scenes {

namespace {
/// The cover's colour over the black beside the canvas.
const engine::Color kBarsColor = engine::Color::Hex(0x0A0F2D);
}  // namespace

void TurnPhoneOverlay::Awake() {
  if (cover) cover->SetActive(false);
}

void TurnPhoneOverlay::Update() {
  const bool sideways = engine().screen.turnedSideways;
  if (sideways == shown_) return;
  shown_ = sideways;
  if (cover) cover->SetActive(sideways);
  // The cover reaches the screen's edges: the bars beside the portrait
  // canvas take its colour over the black they would be.
  engine().screen.letterboxColor = sideways ? kBarsColor : engine::Color::Hex(0x000000);
  if (sideways && onTurnedSideways) onTurnedSideways();
}

void TurnPhoneOverlay::OnDestroy() {
  if (shown_) engine().screen.letterboxColor = engine::Color::Hex(0x000000);
}

TurnPhoneOverlay* BuildTurnPhoneOverlay(engine::Scene& scene, const ui::Builder& ui,
                                        int sortingOrder) {
  engine::GameObject* holder = scene.CreateObject("TurnPhone");
  holder->AddComponent<engine::RectTransform>()->StretchToParent();
  holder->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  auto* overlay = holder->AddComponent<TurnPhoneOverlay>();
  engine::GameObject* cover = ui.Fill(holder, "Cover");
  // Opaque enough to say the game waits, and it takes every touch.
  cover->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0B1030, 0.94f);
  ui.PictureElement(cover, "Picture", "ui/turn_phone", {0, 0}, {960, 754});
  overlay->cover = cover;
  cover->SetActive(false);
  return overlay;
}

}  // namespace scenes
