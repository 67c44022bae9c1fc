/*
 * Builds the splash scene in code: one stretched canvas holds the background, the wallet panel,
 * the logo, the mascot and the buttons. As the objects are made, the ones that change later are
 * handed to a LogoAnimationController, together with the addresses from the deployment settings.
 * Nothing here reacts to taps or moves the phases on; the builder only lays out the starting state
 * and wires the references.
 */
#include "scenes/splash/splash_scene.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/scene.h"
#include "scenes/common/cover_parent.h"
#include "scenes/common/leaderbord_object.h"
#include "scenes/common/turn_phone_overlay.h"
#include "scenes/common/ui_kit.h"
#include "scenes/services.h"
#include "screens/logo_animation_controller.h"

namespace scenes {

namespace {

/// "https://brackenfold.games/" reads as "brackenfold.games".
std::string SiteCaption(std::string url) {
  if (size_t scheme = url.find("://"); scheme != std::string::npos) url.erase(0, scheme + 3);
  while (!url.empty() && url.back() == '/') url.pop_back();
  // Only slashes at the end are dropped, so a path inside the address would still show in the
  // caption.
  return url;
}

}  // namespace

void BuildSplashScene(engine::Scene& scene, GameServices& services) {
  // The pause menu comes here from a paused run: a fresh splash runs.
  scene.engine().time.timeScale = 1.0f;
  const platform::DeploymentSettings& settings = services.deployment();
  ui::Builder ui{scene, services.sprites()};
  // The sign-in and the start-up event begin here, the first scene.
  AddLeaderbord(scene, services);

  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>()->StretchToParent();
  canvas->AddComponent<engine::Canvas>();
  // Made ahead of the pictures so that its fields can be filled while they are built. It sits on
  // an object of its own, outside the canvas.
  auto* controller = scene.CreateObject("LogoAnimation")->AddComponent<LogoAnimationController>();

  // The first phase's plain night sky; the second puts the picture on it.
  engine::GameObject* background = ui.Fill(canvas, "Background");
  controller->bgImage = background->AddComponent<engine::Image>();
  background->AddComponent<CoverParent>()->image = controller->bgImage;
  controller->bgImage->color = engine::Color::Hex(0x101a44);
  // Only handed over here, not set on the image, so the first phase shows the plain colour.
  controller->bgSprite = services.sprites().Get("splash/background");

  // The title and the card are children of this panel, so switching the panel off takes both away
  // at once.
  engine::GameObject* panel = ui.Fill(canvas, "WalletPanel");
  ui.PictureElement(panel, "Title", "title", {0, 520}, {920, 320});
  // The card stands midway between the title and the store buttons it
  // points to, on the game's own framed panel.
  engine::GameObject* card = ui.Element(panel, "Card", {0, -177}, {900, 700});
  // The frame is decoration and must not catch taps.
  ui.Picture(card, "ui/panel")->raycastTarget = false;
  ui.PictureElement(card, "Star", "star", {0, 215}, {130, 130});
  ui.Label(card, "Headline", {0, 100}, {780, 100}, "Stars for your rocket", 60,
           engine::TextAnchor::kMiddleCenter, ui::kTextGold);
  ui.Label(card, "Body", {0, -40}, {700, 160},
           "Pay for stars from your Tallyvo rewards wallet, right inside the game.", 44);
  ui.Label(card, "Hint", {0, -190}, {700, 80}, "Get the Tallyvo app below:", 42);
  // Despite the field's name this is the whole wallet panel, not a single text or sprite.
  controller->bgSpriteText = panel;

  engine::Image* logo = ui.PictureElement(canvas, "Logo", "splash/logo", {0, 420}, {620, 620});
  logo->gameObject().SetActive(false);  // the second phase shows it
  controller->logoImage = logo;
  controller->mascotImage =
      &ui.PictureElement(canvas, "Mascot", "splash/mascot", {0, -200}, {440, 440})->gameObject();

  // The controller gets the full address, while the button below shows only the shortened caption.
  controller->_brackenURL = settings.makerSiteUrl;
  controller->_brackenLinkButton = ui.TextButton(
      canvas, "SiteLink", "purple", {0, -520}, {720, 130}, SiteCaption(settings.makerSiteUrl), 52);

  engine::GameObject* stores =
      ui.Anchored(canvas, "StoreButtons", {0.5f, 0.0f}, {0, 90}, {1000, 160});
  // Keeps the row, which hangs near the bottom edge, inside the part of the screen the device
  // leaves free.
  stores->GetComponent<engine::RectTransform>()->insetBySafeArea = true;
  // The two buttons mirror each other: centred at -250 and 250 and 460 wide, they leave a gap of
  // 40 between them.
  controller->_appleButton =
      ui.TextButton(stores, "AppStore", "blue", {-250, 0}, {460, 150}, "App Store", 56);
  controller->_googleButton =
      ui.TextButton(stores, "GooglePlay", "green", {250, 0}, {460, 150}, "Google Play", 56);
  BuildTurnPhoneOverlay(scene, ui, 100);
  // Both store addresses belong to the wallet app that the card advertises, not to this game.
  controller->appleStoreUrl = settings.walletAppStoreUrl;
  controller->googleStoreUrl = settings.walletPlayStoreUrl;
}

}  // namespace scenes
