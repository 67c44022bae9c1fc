/*
 * Looks up the input system on each call, so a missing one reads as no key pressed.
 */
#include "framework/core/keys.h"

#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/key_codes.h"

namespace framework {

bool KeyDown(engine::Engine& engine, int key) {
  auto* input = engine.GetSystem<engine::InputSystem>();
  return input && input->GetKeyDown(key);
}

bool BackKeyDown(engine::Engine& engine) {
  return KeyDown(engine, engine::Key::kEscape);
}

}  // namespace framework
