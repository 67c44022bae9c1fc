/*
 * Flattens the active objects of a scene into one back-to-front list of graphics, then searches it
 * from the end for a graphic that takes the point. Walk groups graphics under their outermost
 * enabled canvas, and the groups are then sorted and joined. The list is built anew for each
 * raycast, so nothing here has to follow scene changes.
 */
#include "engine/input/canvas_raycast.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/rect_mask.h"
#include "engine/render/world_graphic.h"
#include "engine/scene.h"

namespace engine {

namespace {

struct CanvasEntry {
  int sortingOrder;
  std::vector<Graphic*> graphics;
};

// `current` is the index of the enclosing canvas, or -1 outside one. An index stays valid when
// push_back moves the entries.
void Walk(GameObject& object, int current, std::vector<CanvasEntry>& canvases) {
  if (!object.activeInHierarchy()) return;
  // A canvas inside a canvas is drawn as part of the outer one.
  if (current < 0) {
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
      canvases.push_back({canvas->sortingOrder, {}});
      current = static_cast<int>(canvases.size()) - 1;
    }
  }
  if (current >= 0) {
    for (const auto& b : object.behaviours()) {
      auto* g = dynamic_cast<Graphic*>(b.get());
      // Sprites in the world are drawn before every canvas and take no pointer.
      if (g && g->isActiveAndEnabled() && !dynamic_cast<WorldGraphic*>(g)) {
        canvases[static_cast<size_t>(current)].graphics.push_back(g);
      }
    }
  }
  for (Transform* child : object.transform().children())
    Walk(child->gameObject(), current, canvases);
}

}  // namespace

void CollectCanvasGraphicsInDrawOrder(Scene& scene, std::vector<Graphic*>& out) {
  std::vector<CanvasEntry> canvases;
  for (GameObject* root : scene.roots()) Walk(*root, -1, canvases);
  // Stable, so equal orders keep hierarchy order: A, B, C with orders 1, 0, 1 become B, A, C.
  std::stable_sort(
      canvases.begin(), canvases.end(),
      [](const CanvasEntry& a, const CanvasEntry& b) { return a.sortingOrder < b.sortingOrder; });
  for (CanvasEntry& c : canvases) out.insert(out.end(), c.graphics.begin(), c.graphics.end());
}

bool GraphicAcceptsPointer(const Graphic& graphic, Vec2 canvasPoint) {
  if (!graphic.raycastTarget || !graphic.isActiveAndEnabled()) return false;
  GameObject& object = graphic.gameObject();
  // A destroyed object stays in the tree until the frame ends, so it is refused here.
  if (object.destroyPending()) return false;
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect || !rect->ContainsCanvasPoint(canvasPoint)) return false;
  // Starts at the graphic's own object, so a mask beside it clips it too.
  for (GameObject* o = &object; o; o = o->parent()) {
    auto* mask = o->GetComponent<RectMask>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    auto* maskRect = o->GetComponent<RectTransform>();
    if (maskRect && !maskRect->ContainsCanvasPoint(canvasPoint)) return false;
  }
  return true;
}

GameObject* RaycastCanvases(Scene& scene, Vec2 canvasPoint) {
  std::vector<Graphic*> graphics;
  CollectCanvasGraphicsInDrawOrder(scene, graphics);
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    // A graphic that refuses the point lets the ones beneath it be tried.
    if (GraphicAcceptsPointer(**it, canvasPoint)) return &(*it)->gameObject();
  }
  return nullptr;
}

}  // namespace engine
