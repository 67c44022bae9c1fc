// Everything that opens over the game: the dimming overlay, the dialog
// controller with its templates (pause, yes/no, OK), the toast and the screen
// fader, each on a canvas of its own above the main one. Panels animate on
// real time, so they also play while the game is paused.
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animator.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "engine/scene.h"
#include "framework/audio/sound.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/dialogs/dialog_overlay.h"
#include "framework/dialogs/ok_dialog.h"
#include "framework/dialogs/pause_dialog.h"
#include "framework/dialogs/settings_dialog.h"
#include "framework/dialogs/yes_no_dialog.h"
#include "framework/fader/screen_fader.h"
#include "framework/prefs/save_notice.h"
#include "framework/toast/toast.h"
#include "game/main_controller.h"
#include "scenes/common/popup_animations.h"
#include "scenes/main/main_build.h"
#include "scenes/services.h"
#include "screens/open_pdf.h"

namespace scenes::main_scene {

using namespace engine;

namespace {

/// Covers the screen ("fade_out", resting in "ScreenFader_Out") and uncovers
/// it ("fade_in").
ControllerPtr FaderController() {
  // Built on the first call and shared by later ones, so a change to this controller reaches
  // whatever uses it.
  static const ControllerPtr controller = [] {
    // Makes a clip that moves alpha from one value to the other over ScreenFader::DURATION. The
    // empty path means the animated object itself, so the cover image has to sit on the same
    // object as the Animator.
    auto fade = [](const char* name, float from, float to) {
      auto clip = std::make_shared<AnimationClip>();
      clip->name = name;
      clip->curves.push_back(
          {"", AnimatedProperty::kColorA, Curve::FromTo(from, to, ScreenFader::DURATION)});
      return clip;
    };
    auto c = std::make_shared<AnimatorController>();
    // Idle has no clip and leaves the colour alone. The covered state runs from 1 to 1, which
    // holds the screen opaque instead of letting it fall back to the image's own alpha of 0.
    c->states = {{"Idle", nullptr, 1},
                 {"FadingOut", fade("FadingOut", 0, 1), 1},
                 {ScreenFader::kCoveredState, fade("Covered", 1, 1), 1},
                 {"FadingIn", fade("FadingIn", 1, 0), 1}};
    c->defaultState = "Idle";
    // A fade out starts from Idle only, and moves on to the covered state once its clip has run in
    // full (1.0). No timed exit leads out of the covered state: the screen stays hidden until
    // "fade_in" is triggered, so whoever covers it must also uncover it.
    c->transitions = {{"Idle", "FadingOut", {AnimatorCondition::Trigger("fade_out")}, {}},
                      {"FadingOut", ScreenFader::kCoveredState, {}, 1.0f},
                      {"", "FadingIn", {AnimatorCondition::Trigger("fade_in")}, {}},
                      {"FadingIn", "Idle", {}, 1.0f}};
    return c;
  }();
  return controller;
}

/// The root of a dialog: its own canvas over everything, inactive until shown,
/// with a panel that pops in.
GameObject* DialogRoot(Scene& scene, GameObject* parent, const char* name) {
  GameObject* root = scene.CreateObject(name, parent);
  // Switched off before the canvas, the animator and the panel are added, so a half-built dialog
  // is never on screen.
  root->SetActive(false);
  root->AddComponent<RectTransform>()->StretchToParent();
  root->AddComponent<Canvas>()->sortingOrder = kDialogCanvas;
  auto* anim = root->AddComponent<Animator>();
  anim->controller = PanelController();
  anim->updateUnscaled = true;
  return root;
}

// Adds the dialog component to a root made by DialogRoot. The Animator is looked up here, not
// created, so DialogRoot has to come first or the dialog would have nothing to animate with.
template <typename D>
D* DialogOn(GameObject* root) {
  auto* dialog = root->AddComponent<D>();
  dialog->anim = root->GetComponent<Animator>();
  dialog->hidingAnimation = HideClip();
  return dialog;
}

/// A switch with a caption: a track picture, and the knob that shows while on.
Toggle* Switch(const ui::Builder& ui, GameObject* parent, const char* name, const char* caption,
               Vec2 pos) {
  // Positions count from the row's centre: the caption spans -290 to 70 and the box 155 to 285, so
  // both fit the 600 wide row without touching.
  GameObject* row = ui.Element(parent, name, pos, {600, 130});
  ui.Label(row, "Caption", {-110, 0}, {360, 110}, caption, 56, TextAnchor::kMiddleLeft);
  GameObject* box = ui.Element(row, "Box", {220, 0}, {130, 130});
  ui.Picture(box, "ui/button/round/grey");
  auto* toggle = box->AddComponent<Toggle>();
  Image* check = ui.PictureElement(box, "Check", "ui/icon/check", {0, 4}, {90, 90});
  // Only the check mark is the toggle's graphic, so it comes and goes with the value while the
  // grey box stays visible in both states.
  toggle->graphic = Ref<Graphic>(check);
  return toggle;
}

// Returns a recipe, not a dialog: the lambda runs later, whenever a dialog is made. It therefore
// holds the sprite library by reference, which must still exist then, and makes its own Builder
// for the scene it is given.
Template PauseTemplate(SpriteLibrary& sprites) {
  return [&sprites](Scene& scene, GameObject* parent) {
    const ui::Builder ui{scene, sprites};
    GameObject* root = DialogRoot(scene, parent, "Pause Dialog");
    auto* dialog = DialogOn<PauseDialog>(root);
    GameObject* panel = ui.Element(root, "Panel", {0, 40}, {860, 1120});
    ui.Picture(panel, "ui/panel");
    // Label returns the text component, but the dialog keeps the object that carries it, hence the
    // step to gameObject().
    dialog->title = &ui.Label(panel, "Title", {0, 400}, {760, 120}, "PAUSED", 88,
                              TextAnchor::kMiddleCenter, ui::kTextGold)
                         ->gameObject();
    dialog->music = Switch(ui, panel, "Music", "Music", {0, 210});
    dialog->sound = Switch(ui, panel, "Sound", "Sound", {0, 60});
    // Both switches report to one handler and the new value is dropped, so OnToggleChanged is not
    // told which switch moved or to what.
    for (Toggle* t : {dialog->music, dialog->sound}) {
      t->onValueChanged.AddListener([dialog](bool) { dialog->OnToggleChanged(); });
    }
    Button* resume =
        ui.TextButton(panel, "Continue", "green", {0, -150}, {520, 160}, "CONTINUE", 64);
    // The dialog answers in yes and no: CONTINUE is the No and MENU is the Yes. Keep the pairs
    // together when buttons are moved or renamed.
    resume->onClick.AddListener([dialog] { dialog->OnNoClick(); });
    Button* menu = ui.TextButton(panel, "Menu", "blue", {0, -330}, {520, 150}, "MENU", 60);
    menu->onClick.AddListener([dialog] { dialog->OnYesClick(); });
    return root;
  };
}

/// The panel with a title and a message that the question and notice dialogs
/// share; their buttons go below the message.
template <typename D>
GameObject* MessagePanel(const ui::Builder& ui, GameObject* root, D* dialog) {
  // The message ends at -60 and the buttons placed by the callers begin at -120 (centre -190,
  // height 140), which leaves 60 units between them. A taller message or button eats into that
  // gap.
  GameObject* panel = ui.Element(root, "Panel", {0, 0}, {860, 620});
  ui.Picture(panel, "ui/dialog");
  // Title and message start empty; the dialog is given both objects so that the words can be set
  // for each question or notice.
  dialog->title = &ui.Label(panel, "Title", {0, 200}, {780, 100}, "", 64, TextAnchor::kMiddleCenter,
                            ui::kTextGold)
                       ->gameObject();
  dialog->message = &ui.Label(panel, "Message", {0, 40}, {760, 200}, "", 44)->gameObject();
  return panel;
}

Template YesNoTemplate(SpriteLibrary& sprites) {
  return [&sprites](Scene& scene, GameObject* parent) {
    const ui::Builder ui{scene, sprites};
    GameObject* root = DialogRoot(scene, parent, "YesNo Dialog");
    auto* dialog = DialogOn<YesNoDialog>(root);
    GameObject* panel = MessagePanel(ui, root, dialog);
    // With a width of 330, NO spans -355 to -25 and YES 25 to 355: a gap of 50 between them,
    // inside the panel's half width of 430.
    Button* no = ui.TextButton(panel, "No", "red", {-190, -190}, {330, 140}, "NO", 56);
    no->onClick.AddListener([dialog] { dialog->OnNoClick(); });
    Button* yes = ui.TextButton(panel, "Yes", "green", {190, -190}, {330, 140}, "YES", 56);
    yes->onClick.AddListener([dialog] { dialog->OnYesClick(); });
    return root;
  };
}

Template OkTemplate(SpriteLibrary& sprites) {
  return [&sprites](Scene& scene, GameObject* parent) {
    const ui::Builder ui{scene, sprites};
    GameObject* root = DialogRoot(scene, parent, "Ok Dialog");
    auto* dialog = DialogOn<OkDialog>(root);
    GameObject* panel = MessagePanel(ui, root, dialog);
    Button* ok = ui.TextButton(panel, "Ok", "green", {0, -190}, {360, 140}, "OK", 56);
    ok->onClick.AddListener([dialog] { dialog->OnOkClick(); });
    return root;
  };
}

// `legal` is copied as a pointer and `settings` is held by reference, and both are used as late as
// a button press, so both objects must outlive every dialog made from this template.
Template SettingsTemplate(SpriteLibrary& sprites, OpenPDF* legal,
                          const platform::DeploymentSettings& settings) {
  return [&sprites, legal, &settings](Scene& scene, GameObject* parent) {
    const ui::Builder ui{scene, sprites};
    GameObject* root = DialogRoot(scene, parent, "Settings Dialog");
    auto* dialog = DialogOn<SettingsDialog>(root);
    GameObject* panel = ui.Element(root, "Panel", {0, 40}, {860, 1260});
    ui.Picture(panel, "ui/panel");
    ui.Label(panel, "Title", {0, 490}, {760, 120}, "SETTINGS", 88, TextAnchor::kMiddleCenter,
             ui::kTextGold);
    dialog->music = Switch(ui, panel, "Music", "Music", {0, 310});
    dialog->sound = Switch(ui, panel, "Sound", "Sound", {0, 160});
    for (Toggle* t : {dialog->music, dialog->sound}) {
      t->onValueChanged.AddListener([dialog](bool) { dialog->OnToggleChanged(); });
    }
    // The documents the game carries, and the same on the maker's site.
    Button* privacy =
        ui.TextButton(panel, "PrivacyPolicy", "blue", {0, -10}, {620, 130}, "PRIVACY POLICY", 50);
    // The document's name is read from the settings at the moment of the press, not when the
    // dialog is built. The click sound is played here because the handler calls `legal` directly.
    privacy->onClick.AddListener([legal, &settings] {
      Sound::PlayDefaultClick();
      legal->Openpdffiles(settings.privacyPolicyPdf);
    });
    Button* terms =
        ui.TextButton(panel, "TermsOfUse", "blue", {0, -160}, {620, 130}, "TERMS OF USE", 50);
    terms->onClick.AddListener([legal, &settings] {
      Sound::PlayDefaultClick();
      legal->Openpdffiles(settings.termsPdf);
    });
    ui.Label(panel, "OnTheWeb", {0, -275}, {760, 60}, "On the web:", 40);
    Button* privacyWeb =
        ui.TextButton(panel, "PrivacyPolicyWeb", "purple", {-165, -365}, {310, 100}, "Privacy", 44);
    // Unlike the two buttons above, the web buttons pass no document: `legal` decides by itself
    // what to open.
    privacyWeb->onClick.AddListener([legal] {
      Sound::PlayDefaultClick();
      legal->PrivacyPolicyBtn();
    });
    Button* termsWeb =
        ui.TextButton(panel, "TermsOfUseWeb", "purple", {165, -365}, {310, 100}, "Terms", 44);
    termsWeb->onClick.AddListener([legal] {
      Sound::PlayDefaultClick();
      legal->TermsOfUseBtn();
    });
    // The button's lower edge lies at -580, 50 units above the panel's bottom at -630; another row
    // needs a taller panel.
    Button* close = ui.TextButton(panel, "Close", "green", {0, -510}, {440, 140}, "CLOSE", 60);
    close->onClick.AddListener([dialog] { dialog->CloseClick(); });
    return root;
  };
}

// Reads b.mc, b.legal and the services right away and copies the pointers into templates and
// listeners, so they must be filled in before this runs.
void BuildDialogs(Build& b) {
  GameObject* overlayObject = b.scene.CreateObject("Dialog Overlay");
  overlayObject->AddComponent<RectTransform>()->StretchToParent();
  overlayObject->AddComponent<Canvas>()->sortingOrder = kOverlayCanvas;
  auto* dim = overlayObject->AddComponent<Image>();
  dim->color = Color::Hex(0x0b1024, 0.6f);
  // The dim layer starts disabled, so nothing is darkened or covered while no dialog is open.
  dim->SetEnabled(false);
  overlayObject->AddComponent<DialogOverlay>();

  auto* controller = b.scene.CreateObject("Dialog Controller")->AddComponent<DialogController>();
  // Templates are indexed by DialogType, and the size is taken from RateGame. A type added after
  // RateGame would need the size raised, or its slot would lie past the end.
  controller->baseDialogs.resize(static_cast<size_t>(DialogType::RateGame) + 1);
  controller->baseDialogs[static_cast<size_t>(DialogType::Pause)] = PauseTemplate(b.ui.sprites);
  controller->baseDialogs[static_cast<size_t>(DialogType::YesNo)] = YesNoTemplate(b.ui.sprites);
  controller->baseDialogs[static_cast<size_t>(DialogType::Ok)] = OkTemplate(b.ui.sprites);
  controller->baseDialogs[static_cast<size_t>(DialogType::Settings)] =
      SettingsTemplate(b.ui.sprites, b.legal, b.services.deployment());

  // The game stands still while the pause dialog is up.
  MainController* mc = b.mc;
  // Other dialogs raise this event too, so the type is checked and only the pause dialog stops the
  // game. The connection is kept in the main controller.
  mc->dialogsOpened = controller->onDialogsOpened.Connect([mc, controller] {
    if (controller->IsDialogShowing(DialogType::Pause)) mc->PauseGame(true);
  });
  // There is no check of the type here: PauseGame(false) runs whichever dialog was closed.
  mc->dialogsClosed = controller->onDialogsClosed.Connect([mc] { mc->PauseGame(false); });
}

void BuildToast(Build& b) {
  GameObject* toastCanvas = b.scene.CreateObject("Toast Canvas");
  toastCanvas->AddComponent<RectTransform>()->StretchToParent();
  toastCanvas->AddComponent<Canvas>()->sortingOrder = kToastCanvas;
  // It slides up from below the bottom edge, which it keeps to on any screen.
  GameObject* toastArea = b.ui.BottomBox(toastCanvas, "ToastArea");
  GameObject* toastObject = b.ui.Element(toastArea, "Toast", {0, -1100}, {1000, 120});
  auto* anim = toastObject->AddComponent<Animator>();
  anim->controller = ToastController();
  anim->updateUnscaled = true;
  auto* toast = toastObject->AddComponent<Toast>();
  toast->anim = anim;
  // Progress that is not being saved is told with a toast.
  toastObject->AddComponent<SaveNotice>();
  // The toast sizes this holder to the text; the plate inside reaches a little
  // further, so the text sits well clear of its rounded ends.
  GameObject* plate = b.ui.Element(toastObject, "Background", {0, 0}, {300, 120});
  GameObject* picture = b.ui.Fill(plate, "Plate");
  // On a stretched rect sizeDelta is added to the parent's size: a holder 300 wide gives a plate
  // of 370, 35 more at each end, and the margin stays the same at any width.
  picture->GetComponent<RectTransform>()->sizeDelta = {70, 0};
  b.ui.Picture(picture, "ui/toast")->raycastTarget = false;
  toast->backgroundTransform = plate->GetComponent<RectTransform>();
  // Up to three lines inside the screen's margins; a message longer than
  // that is made smaller, then cut with an ellipsis, never run off the edges.
  Text* line = b.ui.Label(toastObject, "Message", {0, 4}, {960, 170}, "", 44);
  line->wrap = true;
  line->keepInside = true;
  toast->messageTransform = line->gameObject().GetComponent<RectTransform>();
  // Only the plate and the message are hidden. The toast object itself stays active, so its Toast
  // and SaveNotice components keep working while nothing is shown.
  plate->SetActive(false);
  line->gameObject().SetActive(false);
}

void BuildFader(Build& b) {
  GameObject* fader = b.scene.CreateObject("Screen Fader");
  fader->AddComponent<RectTransform>()->StretchToParent();
  fader->AddComponent<Canvas>()->sortingOrder = kFaderCanvas;
  auto* cover = fader->AddComponent<Image>();
  // The fade clips drive alpha alone, so the colour of a covered screen is the one set here. Alpha
  // 0 and the disabled image leave the screen clear at the start.
  cover->color = Color::Hex(0x05070f, 0);
  cover->SetEnabled(false);
  fader->AddComponent<Animator>()->controller = FaderController();
  fader->GetComponent<Animator>()->updateUnscaled = true;
  auto* screenFader = fader->AddComponent<ScreenFader>();
  screenFader->overlay = cover;
}

}  // namespace

// Needs the main controller and the legal documents' component already in `b`. Each of the three
// parts makes root objects of its own and uses nothing from the other two.
void BuildPopups(Build& b) {
  BuildDialogs(b);
  BuildToast(b);
  BuildFader(b);
}

}  // namespace scenes::main_scene
