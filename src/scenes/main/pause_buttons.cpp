// The pause buttons of a HUD: the menu button that opens the pause dialog and
// under it the round pause toggle (its glyph shows play while the run is
// frozen). Both HUDs keep the row beside the menu button for their own
// displays, so the toggle takes the free corner below.
#include "engine/game_object.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/transform.h"
#include "framework/buttons/scene_buttons.h"
#include "scenes/main/main_build.h"
#include "scenes/main/paused_cue.h"
#include "screens/pause_controller.h"

namespace scenes::main_scene {

PauseButtons BuildPauseButtons(Build& b, engine::GameObject* parent, engine::Vec2 pos) {
  PauseButtons out;
  out.group = b.ui.Element(parent, "Pause", pos, {140, 290});
  out.menu = b.ui.IconButton(out.group, "PauseMenu", "blue", "settings", {0, 70}, 140);
  out.menu->gameObject().AddComponent<ButtonPause>();

  engine::Button* toggle =
      b.ui.IconButton(out.group, "PauseToggle", "blue", "pause", {0, -80}, 125);
  // The glyph is the round button's only child.
  engine::Image* glyph = toggle->gameObject().children().front()->GetComponent<engine::Image>();
  out.toggle = toggle->gameObject().AddComponent<PauseController>();
  out.toggle->image = glyph;
  out.toggle->_sprites = {b.Sprite("ui/icon/play"), b.Sprite("ui/icon/pause")};
  return out;
}

void BuildPausedCue(Build& b, engine::GameObject* hud, PauseController* toggle) {
  engine::GameObject* cue = b.ui.Fill(hud, "PausedCue");
  cue->transform().SetSiblingIndex(0);
  // Only a picture: touches go on to the controls and the field.
  auto* dim = cue->AddComponent<engine::Image>();
  dim->color = engine::Color::Hex(0x0b1024, 0.55f);
  dim->raycastTarget = false;
  b.ui.Label(cue, "Caption", {0, 120}, {900, 140}, "PAUSED", 110, engine::TextAnchor::kMiddleCenter,
             ui::kTextGold);
  b.ui.Label(cue, "Hint", {0, 10}, {900, 80}, "Tap the play button to go on", 46);
  cue->SetActive(false);
  auto* watcher = hud->AddComponent<PausedCue>();
  watcher->toggle = toggle;
  watcher->cue = cue;
}

}  // namespace scenes::main_scene
