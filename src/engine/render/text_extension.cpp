/*
 * Replaces only the label's string; Text::Draw reads it when it next fills its key.
 */
#include "engine/render/text_extension.h"

#include "engine/game_object.h"
#include "engine/render/text.h"

namespace engine {

void CExtension::SetText(GameObject* obj, const std::string& value) {
  if (!obj) return;
  if (Text* label = obj->GetComponent<Text>()) label->text = value;
}

}  // namespace engine
