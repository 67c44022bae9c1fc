/*
 * Thin forwards from the framework to the engine's label, button and toggle calls.
 */
#include "framework/core/widgets.h"

#include "engine/game_object.h"
#include "engine/render/button.h"
#include "engine/render/text_extension.h"
#include "engine/render/toggle.h"

namespace framework {

void SetLabelText(engine::GameObject& object, const std::string& text) {
  engine::CExtension::SetText(&object, text);
}

// The caller must keep the returned connection: dropping it ends the listening, so a discarded
// result means no clicks arrive.
engine::Connection AddClickListener(engine::Button& button, std::function<void()> onClick) {
  return button.onClick.Connect(std::move(onClick));
}

bool IsToggleOn(const engine::Toggle& toggle) {
  return toggle.isOn();
}

void SetToggleOn(engine::Toggle& toggle, bool on) {
  toggle.SetIsOnWithoutNotify(on);
}

}  // namespace framework
