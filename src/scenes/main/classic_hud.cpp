// The Classic run's display: the score large at the top, the level under it,
// the best score and the star balance on the right, the pause button on the
// left, and the game-over title with the final score.
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "platform/connectivity/connectivity.h"
#include "scenes/main/hud_labels.h"
#include "scenes/main/main_build.h"
#include "scenes/services.h"
#include "screens/classic_controller.h"
#include "screens/currency_ballance.h"

namespace scenes::main_scene {

using engine::TextAnchor;

// Shared by the Classic and Challenge displays; the group is returned so a caller can show or hide
// plate, star and number together. Across the 240-wide plate (-120 to 120) the star spans -120 to
// -36 and the number's box -39 to 111.
engine::GameObject* StarGroup(Build& b, engine::GameObject* parent, const std::string& name,
                              engine::Vec2 pos) {
  engine::GameObject* group = b.ui.Element(parent, name, pos, {240, 100});
  b.ui.PictureElement(group, "Plate", "ui/tab/off", {0, 0}, {240, 96});
  b.ui.PictureElement(group, "Star", "star", {-78, 2}, {84, 84});
  engine::Text* count = b.ui.Label(group, "Count", {36, 2}, {150, 90}, "0", 52,
                                   TextAnchor::kMiddleCenter, ui::kTextGold);
  count->gameObject().AddComponent<CurrencyBallance>();
  return group;
}

// Creates the Classic elements and hands them to the controller through its fields. The controller
// sits on `hud`, which stays active while the pieces under it are hidden, and b.mc must exist
// before the last line stores it.
void BuildClassicHud(Build& b) {
  engine::GameObject* hud = b.ui.Fill(b.canvas, "ClassicHud");
  auto* classic = hud->AddComponent<ClassicController>();
  // The lambda keeps this pointer and asks again on each call, so the connectivity service must
  // outlive the controller's use of it.
  platform::Connectivity* connectivity = &b.services.connectivity();
  classic->isNetworkReachable = [connectivity] { return connectivity->IsReachable(); };

  // The strip hangs 40 below the top edge and is 300 high, so its centre lies 190 below that edge
  // before any safe-area inset. Children count from there: the score at y = 60 spans 45 to 215
  // below the edge, and the level at y = -70 spans 220 to 300.
  engine::GameObject* top = b.ui.Anchored(hud, "Top", {0.5f, 1.0f}, {0, -40}, {1080, 300});
  top->GetComponent<engine::RectTransform>()->insetBySafeArea = true;

  classic->scoreObj = b.ui.Element(top, "Score", {0, 60}, {420, 170});
  classic->scoreText = b.ui.Label(classic->scoreObj, "ScoreText", {0, 0}, {420, 170}, "0", 130);

  classic->levelObj = b.ui.Element(top, "Level", {0, -70}, {360, 80});
  // The right-aligned caption ends at x = -5 and the left-aligned number starts at x = 5, so the
  // gap between them holds however many digits the level has.
  b.ui.Label(classic->levelObj, "Caption", {-95, 0}, {180, 80}, "LEVEL", 46,
             TextAnchor::kMiddleRight, ui::kTextGold);
  classic->levelText = b.ui.Label(classic->levelObj, "LevelText", {85, 0}, {160, 80}, "1", 52,
                                  TextAnchor::kMiddleLeft);

  classic->star = StarGroup(b, top, "Star", {390, 60});
  classic->bestScore = b.ui.Element(top, "Best", {390, -60}, {240, 80});
  b.ui.Label(classic->bestScore, "Caption", {-60, 0}, {120, 80}, "BEST", 38,
             TextAnchor::kMiddleRight, ui::kTextGold);
  classic->bestScoreText = b.ui.Label(classic->bestScore, "BestText", {75, 0}, {120, 80}, "0", 44,
                                      TextAnchor::kMiddleLeft);

  PauseButtons pause = BuildPauseButtons(b, top, {-430, -10});
  classic->pause = pause.group;
  b.refs.classicPause = pause.toggle;
  b.refs.classicMenuButton = pause.menu;
  BuildPausedCue(b, hud, pause.toggle);

  // At game over the start frame's buttons show below this.
  classic->gameOverTitle = b.ui.Element(hud, "GameOverTitle", {0, 420}, {900, 480});
  // Centred 420 above the middle of the screen, the 480-high plate covers 180 to 660 above it,
  // which leaves the lower half free.
  b.ui.PictureElement(classic->gameOverTitle, "Plate", "ui/dialog", {0, 0}, {860, 480});
  b.ui.Label(classic->gameOverTitle, "Caption", {0, 120}, {800, 110}, "GAME OVER", 84,
             TextAnchor::kMiddleCenter, ui::kTextGold);
  b.ui.Label(classic->gameOverTitle, "ScoreCaption", {0, 35}, {800, 60}, "SCORE", 40);
  classic->gameOverScoreText =
      b.ui.Label(classic->gameOverTitle, "GameOverScore", {0, -75}, {800, 150}, "0", 130);

  // Everything the controller shows starts hidden, by whole groups, so their captions and plates
  // go with them.
  for (engine::GameObject* o : {classic->scoreObj, classic->levelObj, classic->star,
                                classic->bestScore, classic->pause, classic->gameOverTitle}) {
    o->SetActive(false);
  }
  b.mc->classicController = classic;
}

}  // namespace scenes::main_scene
