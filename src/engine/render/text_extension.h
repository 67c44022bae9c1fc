#pragma once
// Small helpers on scene objects used across the screens.
#include <string>

namespace engine {

class GameObject;

struct CExtension {
  /// Sets the text of the label on `obj`; does nothing when `obj` is null or
  /// carries no label.
  static void SetText(GameObject* obj, const std::string& value);
};

}  // namespace engine
