#pragma once
// The handful of object properties animations and tweens write. Position is
// the anchored position for canvas elements (objects with a RectTransform)
// and the local position otherwise, so the same clip moves a panel or a
// sprite.
#include <string_view>

#include "engine/color.h"
#include "engine/math.h"

namespace engine {

class GameObject;

Vec2 GetAnimatedPosition(const GameObject& object);
void SetAnimatedPosition(GameObject& object, Vec2 position);

/// The colour of the object's Graphic; white when it has none.
Color GetAnimatedColor(const GameObject& object);
/// Sets the colour of the object's Graphic; does nothing when it has none.
void SetAnimatedColor(GameObject& object, Color color);

/// Follows a path of child names separated by '/' down from `root` ("" is
/// `root` itself). Returns nullptr when a name is not found.
GameObject* FindByPath(GameObject& root, std::string_view path);

}  // namespace engine
