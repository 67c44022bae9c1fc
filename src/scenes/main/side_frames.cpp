// The frames opened from home. They go back with HomeBtnClick(false), which
// returns to the state they were opened from.
#include "engine/game_object.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "scenes/main/main_build.h"

namespace scenes::main_scene {

using engine::TextAnchor;

// Returns the dimmed full-canvas frame, which is the object to show or hide, and hands back
// through panelOut the panel that callers fill with controls. panelOut is written unconditionally,
// so it must not be null. The frame is not hidden here: the caller switches it off once it is
// filled.
engine::GameObject* FramePanel(Build& b, const char* name, const char* title,
                               engine::GameObject** panelOut) {
  engine::GameObject* frame = b.ui.Fill(b.canvas, name);
  frame->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0b1024, 0.55f);
  engine::GameObject* panel = b.ui.Element(frame, "Panel", {0, 40}, {900, 1400});
  b.ui.Picture(panel, "ui/panel")->raycastTarget = false;
  b.ui.Label(panel, "Title", {0, 540}, {800, 120}, title, 84, TextAnchor::kMiddleCenter,
             ui::kTextGold);
  *panelOut = panel;
  return frame;
}

namespace {

struct GuideStep {
  const char* icon;
  const char* text;
};

}  // namespace

void BuildGuideFrame(Build& b) {
  engine::GameObject* panel = nullptr;
  engine::GameObject* frame = FramePanel(b, "GuideFrame", "HOW TO PLAY", &panel);
  const GuideStep steps[] = {
      {"shield", "Drag anywhere to move the shield."},
      {"obstacle/guide", "Knock the outlined pieces away from the rocket."},
      {"ruby", "Catch rubies with the shield to earn stars."},
      {"rocket/body", "One touch on the rocket ends the run."},
  };
  // Rows land at y 340, 110, -120 and -350. A fifth would fall at -580, on top of the back button
  // at -520.
  float y = 340;
  for (const GuideStep& step : steps) {
    b.ui.PictureElement(panel, "Icon", step.icon, {-300, y}, {150, 150})->preserveAspect = true;
    engine::Text* line =
        b.ui.Label(panel, "Text", {90, y}, {560, 200}, step.text, 46, TextAnchor::kMiddleLeft);
    line->bold = false;
    y -= 230;
  }
  engine::Button* back =
      b.ui.TextButton(panel, "Back", "green", {0, -520}, {480, 160}, "GOT IT", 64);
  // The controller pointer is copied into the handler, so a later click does not depend on b, a
  // reference that need not outlive the building of the scene.
  ui::OnClick(back, b.mc, [mc = b.mc] { mc->HomeBtnClick(false); });
  b.mc->guideFrame = frame;
  frame->SetActive(false);
}

}  // namespace scenes::main_scene
