#pragma once
// Pointer events as canvas elements receive them. One pointer at a time: a
// touch and the mouse are the same pointer, never both for one gesture. A
// press goes to the top-most raycast target under the pointer (or the nearest
// parent that handles it); a drag stays with the element it began on.
#include "engine/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  /// Pointer position in screen pixels (y downward).
  Vec2 position;
  /// Movement since the previous event, in screen pixels.
  Vec2 delta;
  /// Where the press began, in screen pixels.
  Vec2 pressPosition;
  /// The same positions in canvas units (y upward, origin at the centre).
  Vec2 canvasPosition;
  Vec2 canvasDelta;
  /// The object that received the press, and the one being dragged.
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  /// The top-most raycast target under the pointer when it went down or up
  /// (moves do not hit-test: a drag touches the canvas only at its ends).
  GameObject* pointerCurrentRaycast = nullptr;
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
/// A press and release on the same element, without a drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
