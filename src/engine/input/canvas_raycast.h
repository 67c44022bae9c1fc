#pragma once
// Finds what a pointer hits on the canvases when the engine has no Renderer
// (headless logic runs); with one, the Renderer's own RaycastCanvas is used.
// Both walk the same draw order: canvases by ascending sortingOrder, then in
// the order they are met in the hierarchy (a canvas inside a canvas is part
// of the outer one); inside a canvas, parents before children and earlier
// siblings first. The last drawn is the top-most.
#include <vector>

#include "engine/math.h"

namespace engine {

class Scene;
class Graphic;
class GameObject;

/// Every canvas graphic of `scene` in draw order (active objects only).
void CollectCanvasGraphicsInDrawOrder(Scene& scene, std::vector<Graphic*>& out);

/// Whether `graphic` takes the pointer at `canvasPoint`: enabled on an active
/// object, a raycast target, a RectTransform that contains the point, and
/// inside every enabled RectMask above it.
bool GraphicAcceptsPointer(const Graphic& graphic, Vec2 canvasPoint);

/// The object of the top-most graphic that takes the pointer at
/// `canvasPoint`, or nullptr.
GameObject* RaycastCanvases(Scene& scene, Vec2 canvasPoint);

}  // namespace engine
