// The view after the last challenge level: fireworks behind "all completed",
// or the note that no further levels exist yet, and a home button.
#include "engine/game_object.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "scenes/main/main_build.h"
#include "screens/challenge_all_completed.h"
#include "screens/challenge_controller.h"

namespace scenes::main_scene {

using engine::TextAnchor;

namespace {
constexpr int kFireworksFrames = 16;
}

// Needs b.mc with its startFrame and challengeController already set: both are read here, and the
// controller is dereferenced unchecked. It must also follow BuildChallengeHud, which sets the
// controller's _challengeComplited to null and would wipe the frame stored below.
void BuildAllCompletedFrame(Build& b) {
  engine::GameObject* frame = b.ui.Fill(b.canvas, "ChallengeComplited");
  frame->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0b1024, 0.7f);
  auto* view = frame->AddComponent<ChallengeAllCompleted>();
  view->_challengeComplited = frame;
  view->_startFrame = b.mc->startFrame;
  view->_wireworksSprite = b.Sprites("fireworks/", kFireworksFrames);
  view->_wireworksImage =
      b.ui.PictureElement(frame, "Fireworks", "fireworks/0", {0, 380}, {1000, 1000});

  // This panel and "NewChallenge" below share one place and size. Neither is hidden on its own
  // here; the view is handed both.
  engine::GameObject* done = b.ui.Element(frame, "Complited", {0, 0}, {1000, 1400});
  b.ui.Label(done, "Title", {0, 420}, {960, 220}, "CONGRATULATIONS!", 76, TextAnchor::kMiddleCenter,
             ui::kTextGold);
  b.ui.Label(done, "Text", {0, 60}, {900, 200}, "You have completed every challenge level.", 56);
  view->_complited = done;

  engine::GameObject* none = b.ui.Element(frame, "NewChallenge", {0, 0}, {1000, 1400});
  b.ui.PictureElement(none, "Plate", "ui/dialog", {0, 120}, {900, 560});
  b.ui.Label(none, "Title", {0, 260}, {860, 120}, "NO NEW LEVELS YET", 58,
             TextAnchor::kMiddleCenter, ui::kTextGold);
  b.ui.Label(none, "Text", {0, 60}, {800, 200}, "New challenge levels are coming soon.", 52);
  view->_newChallenge = none;

  // A child of the frame, not of either panel, so it stays available whichever of the two is
  // hidden.
  view->_home = b.ui.TextButton(frame, "Home", "green", {0, -520}, {480, 160}, "HOME", 64);
  // The view closes itself; the game goes back home with it.
  ui::OnClick(view->_home, b.mc, [mc = b.mc] { mc->HomeBtnClick(true); });
  b.refs.allCompletedHomeButton = view->_home;

  b.mc->_challengeComplited = frame;
  b.mc->challengeController->_challengeComplited = frame;
  // Hiding the frame hides both panels and the home button with it, so nothing of this view shows
  // until the frame is activated.
  frame->SetActive(false);
}

}  // namespace scenes::main_scene
