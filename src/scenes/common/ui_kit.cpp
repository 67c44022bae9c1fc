/*
 * Turns short calls from scene code into finished canvas objects. Element and Fill create the
 * object with its RectTransform; the calls that place something more go through Element, then add
 * an image, a label or a button. Builder holds only references, so its const methods still change
 * the scene. KeepToBottom and KeepToTop run on an element already placed from its parent's centre,
 * and OnClick joins a finished button to its action.
 */
#include "scenes/common/ui_kit.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/scene.h"

namespace scenes::ui {

using engine::GameObject;
using engine::Vec2;

GameObject* Builder::Element(GameObject* parent, const std::string& name, Vec2 pos,
                             Vec2 size) const {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

GameObject* Builder::Anchored(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                              Vec2 size) const {
  GameObject* o = Element(parent, name, pos, size);
  auto* rt = o->GetComponent<engine::RectTransform>();
  // With the pivot on the anchor, `pos` measures from the element's own matching edge: anchor
  // {0.5, 1} and pos {0, -40} put its top edge 40 units below the parent's top, whatever its
  // height.
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  return o;
}

namespace {
// Moves the vertical anchors to `edge` and shifts the offset to make up for it. The shift assumes
// anchors still at 0.5, so a second call on the same element would displace it again. Null, or an
// object without a RectTransform, is left alone.
void KeepToEdge(GameObject* element, float edge, float parentHeight) {
  auto* rt = element ? element->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  // For y = 40 in a 1920 parent, edge 0 gives 40 + 960 = 1000 above the bottom and edge 1 gives 40
  // - 960 = -920 from the top: the same spot.
  rt->anchoredPosition.y -= (edge - 0.5f) * parentHeight;
  rt->anchorMin.y = rt->anchorMax.y = edge;
  rt->insetBySafeArea = true;
}
}  // namespace

void KeepToBottom(GameObject* element, float parentHeight) {
  KeepToEdge(element, 0.0f, parentHeight);
}

void KeepToTop(GameObject* element, float parentHeight) {
  KeepToEdge(element, 1.0f, parentHeight);
}

GameObject* Builder::Fill(GameObject* parent, const std::string& name) const {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>()->StretchToParent();
  return o;
}

GameObject* Builder::BottomBox(GameObject* parent, const std::string& name) const {
  // Centre-pivoted and lifted by half its height, so its centre is the
  // origin at 9:16 and its children's sums are the ones made without it.
  GameObject* o = Element(parent, name, {0, 960}, {1080, 1920});
  auto* rt = o->GetComponent<engine::RectTransform>();
  rt->anchorMin.y = rt->anchorMax.y = 0;
  rt->insetBySafeArea = true;
  return o;
}

engine::Image* Builder::Picture(GameObject* object, const std::string& sprite,
                                engine::Color fallback) const {
  auto* img = object->AddComponent<engine::Image>();
  img->sprite = sprites.Get(sprite);
  if (!img->sprite) {
    img->color = fallback;
  } else if (!img->sprite->border().empty()) {
    img->type = engine::Image::Type::kSliced;
  }
  return img;
}

engine::Image* Builder::PictureElement(GameObject* parent, const std::string& name,
                                       const std::string& sprite, Vec2 pos, Vec2 size) const {
  engine::Image* img = Picture(Element(parent, name, pos, size), sprite);
  img->raycastTarget = false;
  return img;
}

engine::Image* Builder::Plate(GameObject* parent, const std::string& name, engine::Color color,
                              Vec2 pos, Vec2 size) const {
  auto* img = Element(parent, name, pos, size)->AddComponent<engine::Image>();
  img->color = color;
  img->raycastTarget = false;
  return img;
}

engine::Text* Builder::Label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                             const std::string& text, float fontSize, engine::TextAnchor alignment,
                             uint32_t rgb) const {
  auto* t = Element(parent, name, pos, size)->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->bold = true;
  t->color = engine::Color::Hex(rgb);
  t->raycastTarget = false;
  return t;
}

engine::Button* Builder::TextButton(GameObject* parent, const std::string& name,
                                    const std::string& colour, Vec2 pos, Vec2 size,
                                    const std::string& caption, float fontSize) const {
  GameObject* o = Element(parent, name, pos, size);
  // Picture rather than PictureElement, which would switch the plate's raycastTarget off and leave
  // the button nothing to be pressed on.
  Picture(o, "ui/button/" + colour, engine::Color::Hex(0x3fbf5f));
  auto* button = o->AddComponent<engine::Button>();
  // The plates are lit from above: the caption sits a little above centre.
  Label(o, "Caption", {0, 6}, size, caption, fontSize);
  return button;
}

engine::Button* Builder::IconButton(GameObject* parent, const std::string& name,
                                    const std::string& colour, const std::string& icon, Vec2 pos,
                                    float diameter) const {
  GameObject* o = Element(parent, name, pos, {diameter, diameter});
  Picture(o, "ui/button/round/" + colour, engine::Color::Hex(0x3d63d6));
  auto* button = o->AddComponent<engine::Button>();
  // The glyph scales with the plate: 95.2 units at the default diameter of 170, 78.4 at 140.
  const float glyph = diameter * 0.56f;
  PictureElement(o, "Icon", "ui/icon/" + icon, {0, 4}, {glyph, glyph});
  return button;
}

void OnClick(engine::Button* button, engine::Behaviour* owner, std::function<void()> action) {
  if (!button || !owner) return;
  // The owner holds the connection, which is what ends the subscription with it; a null button or
  // owner subscribes nothing.
  owner->KeepConnection(button->onClick.Connect(std::move(action)));
}

// No connection is kept here, so whatever the action captures must live as long as the button.
void OnClick(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.AddListener(std::move(action));
}

}  // namespace scenes::ui
