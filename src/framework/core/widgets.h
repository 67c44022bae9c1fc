#pragma once
// The few widget operations the framework needs, kept in one place.
#include <functional>
#include <string>

#include "engine/connection.h"

namespace engine {
class GameObject;
class Toggle;
class Button;
}  // namespace engine

namespace framework {

/// Sets the text of the label on `object`; does nothing when it has none.
void SetLabelText(engine::GameObject& object, const std::string& text);

/// Calls `onClick` whenever `button` is clicked, for as long as the returned
/// connection lasts.
[[nodiscard]] engine::Connection AddClickListener(engine::Button& button,
                                                  std::function<void()> onClick);

bool IsToggleOn(const engine::Toggle& toggle);
/// Sets the switch without raising its change event.
void SetToggleOn(engine::Toggle& toggle, bool on);

}  // namespace framework
