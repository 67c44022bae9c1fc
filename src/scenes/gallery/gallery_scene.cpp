/*
 * Fills a scene with one sample of each drawing and input component, then leaves a small behaviour
 * running to animate two of them. World sprites are placed by their transforms in world units,
 * while everything under the canvas is placed by RectTransforms in canvas units from the parent's
 * centre, unless the anchors are changed. The local Builder makes both kinds and copes with absent
 * pictures. Click and toggle samples work through the components' own wiring, and the dialogs and
 * toast are added last.
 */
#include "scenes/gallery/gallery_scene.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/input_field.h"
#include "engine/render/line_renderer.h"
#include "engine/render/scroll_view.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/render/text_extension.h"
#include "engine/render/toggle.h"
#include "engine/scene.h"
#include "scenes/gallery/gallery_dialogs.h"

namespace scenes {

using namespace engine;

namespace {

/// Keeps the gallery moving: a spinning obstacle, the progress bar filling
/// and its percentage label.
class GalleryMotion : public Behaviour {
 public:
  // These references are filled in after the component is created, and Update tests each one, so
  // an empty reference just skips its part of the motion.
  Ref<GameObject> spinner;
  Ref<Image> progressFill;
  Ref<Text> progressLabel;

  void Update() override {
    if (GameObject* s = spinner.get()) {
      // Scaling by the frame time turns the object by 45 each second at any frame rate.
      s->transform().SetLocalRotation(s->transform().localRotation() + 45 * time().deltaTime);
    }
    // The fraction runs from 0 to 1 every six seconds, so the bar climbs from 0.6 towards 1 and
    // drops back. At 9 seconds, 9 / 6 = 1.5 leaves 0.5, the fill is 0.8 and the label reads 80%.
    float fill = 0.6f + 0.4f * static_cast<float>(std::fmod(time().time / 6.0, 1.0));
    if (Image* f = progressFill.get()) f->fillAmount = fill;
    if (Text* t = progressLabel.get()) {
      t->text = "Loading " + std::to_string(static_cast<int>(fill * 100)) + "%";
    }
  }
};

struct Builder {
  Scene& scene;
  SpriteLibrary& sprites;

  std::shared_ptr<Sprite> Pic(const std::string& name) const {
    // Returns null for an unknown name without calling Get, and callers must allow for that.
    return sprites.Contains(name) ? sprites.Get(name) : nullptr;
  }

  GameObject* Element(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }

  Image* AddImage(GameObject* o, const std::string& sprite, Color fallback) {
    auto* img = o->AddComponent<Image>();
    img->sprite = Pic(sprite);
    // Coloured only when the picture is absent, since the colour would otherwise tint it.
    if (!img->sprite) img->color = fallback;
    return img;
  }

  Text* Label(GameObject* parent, const char* name, Vec2 pos, Vec2 size, std::string text,
              float fontSize, TextAnchor anchor) {
    auto* t = Element(parent, name, pos, size)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = anchor;
    t->raycastTarget = false;
    return t;
  }

  GameObject* WorldSprite(const char* name, const std::string& sprite, Vec2 pos, float scale,
                          int order) {
    // No parent is given, so the position set below is a world position.
    GameObject* o = scene.CreateObject(name);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale({scale, scale});
    auto* r = o->AddComponent<SpriteRenderer>();
    // Unlike AddImage, this has no fallback colour: an absent picture leaves the renderer with a
    // null sprite.
    r->sprite = Pic(sprite);
    r->sortingOrder = order;
    return o;
  }
};

}  // namespace

void BuildGalleryScene(Scene& scene, SpriteLibrary& sprites) {
  Builder b{scene, sprites};

  // World: two background tiles filling the view, a rocket on its rope, a
  // shield and a few obstacles.
  b.WorldSprite("Tile A", "tile/2", {0, -3.35f}, 1, -10);
  // The tiles' centres are 12.5 units apart, and the point midway between them is y = 2.9, where
  // the strip is placed.
  b.WorldSprite("Tile B", "tile/3", {0, 9.15f}, 1, -10);
  // The band where the colour changes, at the bottom of the upper tile.
  GameObject* strip = b.WorldSprite("Strip", "strip/2", {0, 2.9f}, 1, -9);
  if (auto* r = strip->GetComponent<SpriteRenderer>(); r && r->sprite) {
    // The strip gets a sprite of its own over the same sheet and region, with its pivot at the
    // bottom centre, so it rises from y = 2.9. Editing the library's shared sprite instead would
    // move it for every other user.
    r->sprite =
        std::make_shared<Sprite>(r->sprite->name(), r->sprite->sharedSheet(), r->sprite->region(),
                                 r->sprite->pixelsPerUnit(), Vec2{0.5f, 0});
  }
  b.WorldSprite("Rocket", "rocket/body", {0, -7.9f}, 0.85f, 0);
  b.WorldSprite("Shield", "shield", {2.6f, -6.4f}, 1, 1);
  GameObject* spinner = b.WorldSprite("Box", "obstacle/box", {-3.3f, -6.6f}, 1, 2);
  spinner->transform().SetLocalRotation(20);
  b.WorldSprite("Ball", "obstacle/ball", {3.8f, -8.4f}, 1, 2);
  b.WorldSprite("Ruby", "ruby", {-1.8f, -8.6f}, 1, 2);
  auto* rope = scene.CreateObject("Rope")->AddComponent<LineRenderer>();
  // The last point is the shield's position, so moving the shield means moving this too.
  rope->points = {{0, -7.2f}, {1.4f, -6.6f}, {2.6f, -6.4f}};
  rope->width = 0.06f;
  rope->color = Color::Hex(0xf4e9c8);

  // Canvas.
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>()->StretchToParent();
  canvas->AddComponent<Canvas>();

  auto* title = b.Label(canvas, "Title", {0, 850}, {1000, 110}, "Nimbora gallery", 72,
                        TextAnchor::kMiddleCenter);
  title->bold = true;
  b.Label(canvas, "Left", {0, 740}, {980, 60}, "Left aligned, size 36", 36,
          TextAnchor::kMiddleLeft);
  b.Label(canvas, "Right", {0, 670}, {980, 70}, "<b>Right</b> aligned, <color=#FFD23F>48</color>",
          48, TextAnchor::kMiddleRight);
  b.Label(canvas, "Centre", {0, 600}, {980, 60},
          "<size=44>Centred</size> with <b>bold</b> and <color=#7CFFB2>colour</color>", 30,
          TextAnchor::kMiddleCenter);
  b.Label(canvas, "Paragraph", {0, 490}, {980, 130},
          "A longer paragraph wraps inside its rectangle, line after line, the way "
          "dialogs and the legal screens need it.",
          30, TextAnchor::kUpperLeft);

  // Button with a click counter.
  GameObject* play = b.Element(canvas, "Play", {-250, 320}, {380, 140});
  b.AddImage(play, "ui/button/green", Color::Hex(0x3fbf5f));
  auto* button = play->AddComponent<Button>();
  b.Label(play, "Label", {0, 6}, {380, 140}, "Play", 52, TextAnchor::kMiddleCenter)->bold = true;
  Text* clicks =
      b.Label(canvas, "Clicks", {250, 320}, {400, 80}, "Clicks: 0", 40, TextAnchor::kMiddleLeft);
  // The counter is shared with the listener because it has to live on after this function returns.
  // It is raised before it is printed, so the first click shows 1.
  auto count = std::make_shared<int>(0);
  GameObject* clicksObject = &clicks->gameObject();
  button->onClick.AddListener([count, clicksObject] {
    CExtension::SetText(clicksObject, "Clicks: " + std::to_string(++*count));
  });

  // Toggle.
  GameObject* toggleObject = b.Element(canvas, "Music Toggle", {-420, 160}, {100, 100});
  b.AddImage(toggleObject, "ui/tab/off", Color::Hex(0x26324d));
  GameObject* check = b.Element(toggleObject, "Checkmark", {0, 0}, {64, 64});
  b.AddImage(check, "ui/icon/music_on", Color::Hex(0x7cffb2));
  auto* toggle = toggleObject->AddComponent<Toggle>();
  // The toggle is given the checkmark's image, not the box behind it, as the graphic that shows
  // its state.
  toggle->graphic = check->GetComponent<Image>();
  b.Label(canvas, "Music Label", {-100, 160}, {500, 80}, "Music", 40, TextAnchor::kMiddleLeft);

  // Password field.
  GameObject* fieldObject = b.Element(canvas, "Password", {0, 20}, {840, 110});
  b.AddImage(fieldObject, "", Color::Hex(0xf2f4fa));
  Text* fieldText =
      b.Label(fieldObject, "Text", {0, 0}, {800, 100}, "", 44, TextAnchor::kMiddleLeft);
  fieldText->color = Color::Hex(0x1b2233);
  Text* placeholder = b.Label(fieldObject, "Placeholder", {0, 0}, {800, 100}, "Password", 40,
                              TextAnchor::kMiddleLeft);
  placeholder->color = Color::Hex(0x8a93a8);
  auto* field = fieldObject->AddComponent<InputField>();
  field->textComponent = fieldText;
  field->placeholder = placeholder;
  field->contentType = InputField::ContentType::kPassword;
  field->characterLimit = 32;
  // The text is set last, once the label, password type and limit are in place, and without
  // raising a change event.
  field->SetTextWithoutNotify("secret");

  // Horizontal scroll view of the five characters.
  GameObject* view = b.Element(canvas, "Characters", {0, -250}, {980, 320});
  b.AddImage(view, "", Color::Hex(0x000000, 0.25f));
  // Five steps of 300 plus 20 make 1520 units, 540 more than the view's 980, so there is something
  // to scroll.
  GameObject* content = b.Element(view, "Content", {0, 0}, {5 * 300 + 20, 320});
  auto* contentRt = content->GetComponent<RectTransform>();
  // Anchors and pivot on the left edge make the row start at the view's left side and run over on
  // the right.
  contentRt->anchorMin = contentRt->anchorMax = contentRt->pivot = {0, 0.5f};
  for (int i = 0; i < 5; ++i) {
    // Items are placed from the content's centre, so -760 is its left edge, and 160 is a 20 unit
    // margin plus half an item. The first centre is -600 and the last 600, which leaves 20 units
    // free at both ends and between items.
    GameObject* item = b.Element(content, "Item", {-760.0f + 160 + 300 * i, 0}, {280, 280});
    b.AddImage(item, "ui/panel", Color::Hex(0x3d63d6));
    b.AddImage(b.Element(item, "Image", {0, 10}, {220, 220}), "character/" + std::to_string(i),
               Color::Hex(0xffd23f))
        ->preserveAspect = true;
  }
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->content = contentRt;
  scroll->vertical = false;

  // Progress bar.
  GameObject* bar = b.Element(canvas, "Progress", {0, -500}, {800, 70});
  b.AddImage(bar, "ui/progress/back", Color::Hex(0x26324d));
  // The zero size is a placeholder, as the next line stretches the element over the bar.
  GameObject* fillObject = b.Element(bar, "Fill", {0, 0}, {0, 0});
  fillObject->GetComponent<RectTransform>()->StretchToParent();
  Image* fill = b.AddImage(fillObject, "ui/progress/fill", Color::Hex(0xffb13b));
  // With this type the element keeps its full size and fillAmount decides how much of the picture
  // is drawn.
  fill->type = Image::Type::kFilled;
  fill->fillAmount = 0.6f;
  Text* progressLabel =
      b.Label(canvas, "Progress Label", {0, -570}, {800, 60}, "", 34, TextAnchor::kMiddleCenter);

  // Created after the objects it moves, so its references can be set at once.
  auto* motion = scene.CreateObject("Gallery Motion")->AddComponent<GalleryMotion>();
  motion->spinner = spinner;
  motion->progressFill = fill;
  motion->progressLabel = progressLabel;

  AddGalleryDialogAndToast(scene, canvas, sprites);
}

}  // namespace scenes
