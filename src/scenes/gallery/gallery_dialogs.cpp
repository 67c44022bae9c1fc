/*
 * Builds the gallery's dialog and toast machinery, then two buttons that use it. The dialog is not
 * built here: a template is stored with the controller, and running it creates a fresh dialog
 * tree. Overlay, dialog and toast each get a canvas, with sorting orders 10, 20 and 30 that fix
 * how they stack. The buttons reach the controller and the toast through their static instances,
 * at the moment of the click.
 */
#include "scenes/gallery/gallery_dialogs.h"

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animator.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/scene.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/dialogs/dialog_overlay.h"
#include "framework/dialogs/ok_dialog.h"
#include "framework/toast/toast.h"
#include "scenes/common/popup_animations.h"

namespace scenes {

using namespace engine;

namespace {

GameObject* Element(Scene& scene, GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

Text* Label(Scene& scene, GameObject* parent, const char* name, Vec2 pos, Vec2 size,
            const std::string& text, float fontSize) {
  auto* t = Element(scene, parent, name, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = TextAnchor::kMiddleCenter;
  t->raycastTarget = false;
  return t;
}

Image* Plate(GameObject* o, SpriteLibrary& sprites, const char* sprite, Color fallback) {
  auto* img = o->AddComponent<Image>();
  // Asking first means Get is called only for a sprite the library has; otherwise the plate is a
  // flat rectangle in the fallback colour.
  if (sprites.Contains(sprite)) {
    img->sprite = sprites.Get(sprite);
    img->type = Image::Type::kSliced;
  } else {
    img->color = fallback;
  }
  return img;
}

Button* LabelledButton(Scene& scene, GameObject* parent, SpriteLibrary& sprites, const char* name,
                       Vec2 pos, const char* text) {
  GameObject* o = Element(scene, parent, name, pos, {340, 120});
  Plate(o, sprites, "ui/button/green", Color::Hex(0x3fbf5f));
  auto* button = o->AddComponent<Button>();
  // The label is as large as the button and raised by 4 units, so its centred text sits just above
  // the middle.
  Label(scene, o, "Label", {0, 4}, {340, 120}, text, 44)->bold = true;
  return button;
}

/// The OK dialog: its own canvas over everything, a panel that pops in, a
/// title, a message and an OK button.
Template OkDialogTemplate(SpriteLibrary& sprites) {
  // The template holds the library by reference and may run long after this function returns, so
  // the library must outlive the controller that stores it.
  return [&sprites](Scene& scene, GameObject* parent) {
    GameObject* root = scene.CreateObject("Ok Dialog", parent);
    // The root is switched off before its components are added and is returned that way, so a
    // half-built dialog is never active.
    root->SetActive(false);
    root->AddComponent<RectTransform>()->StretchToParent();
    root->AddComponent<Canvas>()->sortingOrder = 20;
    GameObject* panel = Element(scene, root, "Panel", {0, 0}, {820, 560});
    Plate(panel, sprites, "ui/panel", Color::Hex(0x3d63d6));
    // The animator sits on the root, not the panel, so its scale clips are set up against the
    // whole dialog.
    auto* anim = root->AddComponent<Animator>();
    anim->controller = PanelController();
    anim->updateUnscaled = true;
    auto* dialog = root->AddComponent<OkDialog>();
    dialog->anim = anim;
    dialog->hidingAnimation = HideClip();
    // The dialog keeps the objects that carry its texts, not the Text components, hence the step
    // from each label back to its owner.
    dialog->title = &Label(scene, panel, "Title", {0, 190}, {760, 90}, "", 56)->gameObject();
    dialog->title->GetComponent<Text>()->bold = true;
    dialog->message = &Label(scene, panel, "Message", {0, 30}, {740, 200}, "", 38)->gameObject();
    Button* ok = LabelledButton(scene, panel, sprites, "Ok", {0, -180}, "OK");
    // The raw pointer is fine as long as button and dialog live together, and both belong to the
    // tree under this root.
    ok->onClick.AddListener([dialog] { dialog->OnOkClick(); });
    return root;
  };
}

}  // namespace

void AddGalleryDialogAndToast(Scene& scene, GameObject* canvas, SpriteLibrary& sprites) {
  // The overlay dims the gallery while a dialog is up; it has a canvas of its
  // own between the gallery and the dialogs.
  GameObject* overlayObject = scene.CreateObject("Dialog Overlay");
  overlayObject->AddComponent<RectTransform>()->StretchToParent();
  overlayObject->AddComponent<Canvas>()->sortingOrder = 10;
  auto* dim = overlayObject->AddComponent<Image>();
  dim->color = Color::Hex(0x000000, 0.55f);
  // Only the image is disabled; the object stays active, so the DialogOverlay added next is on a
  // live object.
  dim->SetEnabled(false);
  overlayObject->AddComponent<DialogOverlay>();

  auto* controller = scene.CreateObject("Dialog Controller")->AddComponent<DialogController>();
  // Slots are indexed by DialogType, and the size makes RateGame the last valid index. Only the Ok
  // slot gets a template here.
  controller->baseDialogs.resize(static_cast<size_t>(DialogType::RateGame) + 1);
  controller->baseDialogs[static_cast<size_t>(DialogType::Ok)] = OkDialogTemplate(sprites);

  // The toast panel: a plate and a line of text below the screen, slid up by
  // its animator.
  // It has a canvas of its own, above the dialogs, so a toast is never dimmed.
  GameObject* toastCanvas = scene.CreateObject("Toast Canvas");
  toastCanvas->AddComponent<RectTransform>()->StretchToParent();
  toastCanvas->AddComponent<Canvas>()->sortingOrder = 30;
  // The starting height equals the one held by the toast controller's Hidden state, so the panel
  // does not jump when the animator takes over. Change both together.
  GameObject* toastObject = Element(scene, toastCanvas, "Toast", {0, -1100}, {1000, 100});
  auto* toastAnim = toastObject->AddComponent<Animator>();
  toastAnim->controller = ToastController();
  toastAnim->updateUnscaled = true;
  auto* toast = toastObject->AddComponent<Toast>();
  toast->anim = toastAnim;
  GameObject* plate = Element(scene, toastObject, "Background", {0, 0}, {300, 90});
  Plate(plate, sprites, "ui/panel", Color::Hex(0x26324d, 0.95f));
  toast->backgroundTransform = plate->GetComponent<RectTransform>();
  Text* line = Label(scene, toastObject, "Message", {0, 0}, {1000, 90}, "", 38);
  // The message stays on one line, however wide it gets.
  line->wrap = false;
  toast->messageTransform = line->gameObject().GetComponent<RectTransform>();
  // Plate and text start inactive, but their parent stays active because it carries the Animator
  // and the Toast component.
  plate->SetActive(false);
  line->gameObject().SetActive(false);

  Button* openDialog = LabelledButton(scene, canvas, sprites, "Dialog", {-250, -700}, "Dialog");
  // Nothing is captured: the controller is looked up on each click, and a click does nothing when
  // there is none.
  openDialog->onClick.AddListener([] {
    if (!DialogController::instance) return;
    DialogController::instance->ShowOkDialog("Dialog", "A dialog over a dimmed screen.", {},
                                             DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
  });
  Button* showToast = LabelledButton(scene, canvas, sprites, "Show Toast", {250, -700}, "Toast");
  showToast->onClick.AddListener([] {
    if (Toast::instance) Toast::instance->ShowMessage("Not enough stars!", 2.0f);
  });
}

}  // namespace scenes
