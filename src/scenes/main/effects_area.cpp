// The flash that marks a hit ("show" flares it and fades it out) and the
// splash overlay the controller hides one second after the scene starts.
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animator.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "scenes/common/cover_parent.h"
#include "scenes/main/main_build.h"

namespace scenes::main_scene {

namespace {

/// Keeps the image off while it is fully transparent: a full-screen blend
/// costs a frame's worth of work in the software renderer for nothing.
class DrawOnlyWhenVisible : public engine::Behaviour {
 public:
  engine::Image* image = nullptr;
  void LateUpdate() override {
    if (image) image->SetEnabled(image->color.a > 0.005f);
  }
};

engine::ControllerPtr FlashController() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Flash";
  clip->curves.push_back({"",
                          engine::AnimatedProperty::kColorA,
                          {{{0, 0}, {0.06f, 0.85f, engine::Ease::kEaseOut}, {0.45f, 0}}}});
  auto c = std::make_shared<engine::AnimatorController>();
  c->states = {{"Idle", nullptr, 1}, {"Flash", clip, 1}};
  c->defaultState = "Idle";
  c->transitions = {{"", "Flash", {engine::AnimatorCondition::Trigger("show")}, {}},
                    {"Flash", "Idle", {}, 1.0f}};
  return c;
}

}  // namespace

void BuildFlashAndSplash(Build& b) {
  engine::GameObject* flash = b.ui.Fill(b.canvas, "Flash");
  auto* flashImage = b.ui.Picture(flash, "flash");
  flashImage->raycastTarget = false;
  flashImage->color = engine::Color::White().WithAlpha(0);
  auto* anim = flash->AddComponent<engine::Animator>();
  anim->controller = FlashController();
  flash->AddComponent<DrawOnlyWhenVisible>()->image = flashImage;
  b.mc->flash = anim;

  // Its own canvas above the dialogs, so nothing shows through it.
  engine::GameObject* splash = b.scene.CreateObject("Splash");
  splash->AddComponent<engine::RectTransform>()->StretchToParent();
  splash->AddComponent<engine::Canvas>()->sortingOrder = kToastCanvas - 1;
  // The picture keeps its shape on a taller screen; it takes the touches
  // while shown.
  engine::GameObject* background = b.ui.Fill(splash, "Background");
  background->AddComponent<CoverParent>();
  b.ui.Picture(background, "splash/background");
  b.ui.PictureElement(splash, "Logo", "splash/logo", {0, 160}, {620, 620});
  b.ui.PictureElement(splash, "Title", "title", {0, -330}, {780, 271});
  b.mc->splash = splash;
}

}  // namespace scenes::main_scene
