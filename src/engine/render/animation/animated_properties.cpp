/*
 * Reads and writes position and colour through whichever component holds them, looked up afresh on
 * each call, and finds descendants by walking one child name at a time.
 */
#include "engine/render/animation/animated_properties.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/graphic.h"

namespace engine {

Vec2 GetAnimatedPosition(const GameObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) return rect->anchoredPosition;
  return object.transform().localPosition();
}

void SetAnimatedPosition(GameObject& object, Vec2 position) {
  if (auto* rect = object.GetComponent<RectTransform>()) {
    rect->anchoredPosition = position;
  } else {
    object.transform().SetLocalPosition(position);
  }
}

Color GetAnimatedColor(const GameObject& object) {
  if (auto* graphic = object.GetComponent<Graphic>()) return graphic->color;
  return Color::White();
}

void SetAnimatedColor(GameObject& object, Color color) {
  if (auto* graphic = object.GetComponent<Graphic>()) graphic->color = color;
}

GameObject* FindByPath(GameObject& root, std::string_view path) {
  GameObject* current = &root;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty names are skipped, so "/a//b/" leads to the same object as "a/b".
    if (name.empty()) continue;
    GameObject* next = nullptr;
    // Among children of the same name the first wins, with no backtracking: for "a/b", if the
    // first "a" has no "b", a second "a" is not tried and the result is nullptr.
    for (Transform* child : current->transform().children()) {
      if (child->gameObject().name() == name) {
        next = &child->gameObject();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return current;
}

}  // namespace engine
