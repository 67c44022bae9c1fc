// The leaderboard screen over the game: a panel with the title, twenty rows
// (rank, name, best score), the player's own place, a status line for the
// other states with a retry button under it where trying again can help,
// and the close button.
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "framework/audio/sound.h"
#include "platform/connectivity/connectivity.h"
#include "scenes/main/main_build.h"
#include "scenes/services.h"
#include "screens/leaderboard_screen.h"

namespace scenes::main_scene {

// The screen component sits on the holder, which stays active, while opening and closing concern
// the frame below it. The canvas order of 20 puts it over the main canvas and under the toast
// layer at 30.
void BuildLeaderboardScreen(Build& b) {
  engine::GameObject* holder = b.scene.CreateObject("Leaderboard Screen");
  holder->AddComponent<engine::RectTransform>()->StretchToParent();
  holder->AddComponent<engine::Canvas>()->sortingOrder = kDialogCanvas;
  auto* screen = holder->AddComponent<LeaderboardScreen>();
  screen->gameServices = &b.services.gameServicesClient();
  screen->leaderBoardId = b.services.deployment().leaderboardId;
  platform::Connectivity* connectivity = &b.services.connectivity();
  screen->hasNetwork = [connectivity] { return connectivity->IsReachable(); };

  engine::GameObject* frame = b.ui.Fill(holder, "Frame");
  frame->SetActive(false);
  screen->frame = frame;
  // Dims the game and takes every touch while open.
  frame->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0b1024, 0.7f);
  engine::GameObject* panel = b.ui.Element(frame, "Panel", {0, 0}, {980, 1720});
  b.ui.Picture(panel, "ui/panel");
  b.ui.Label(panel, "Title", {0, 700}, {900, 120}, "LEADERBOARD", 84,
             engine::TextAnchor::kMiddleCenter, ui::kTextGold);

  // Rows are 56 high at steps of 62, so 6 stays free between them: the first is centred on 590,
  // the twentieth on 590 - 62 * 19 = -588.
  constexpr float kTop = 590, kStep = 62;
  for (int i = 0; i < LeaderboardScreen::kRows; ++i) {
    LeaderboardScreen::Row row;
    const float y = kTop - kStep * static_cast<float>(i);
    row.root = b.ui.Element(panel, "Row" + std::to_string(i + 1), {0, y}, {820, 56});
    row.plate = row.root->AddComponent<engine::Image>();
    row.plate->raycastTarget = false;
    row.rank = b.ui.Label(row.root, "Rank", {-330, 0}, {130, 56}, "", 40,
                          engine::TextAnchor::kMiddleLeft, ui::kTextGold);
    row.name =
        b.ui.Label(row.root, "Name", {-30, 0}, {480, 56}, "", 40, engine::TextAnchor::kMiddleLeft);
    // The name column ends at -30 + 240 = 210, just where the score column begins (300 - 90), so
    // widening one means moving the other.
    row.score = b.ui.Label(row.root, "Score", {300, 0}, {180, 56}, "", 40,
                           engine::TextAnchor::kMiddleRight);
    row.root->SetActive(false);
    // The row is copied into the list, so its fields must all be set before this; a later change
    // to `row` would not reach the screen.
    screen->rows.push_back(row);
  }
  // One step below the last row and 10 more: 590 - 1240 - 10 = -660. The 20 stands for the number
  // of rows, so a change to `kRows` has to be matched here.
  screen->ownPlace = b.ui.Label(panel, "OwnPlace", {0, kTop - kStep * 20 - 10}, {880, 60}, "", 42,
                                engine::TextAnchor::kMiddleCenter, ui::kTextGold);
  screen->ownPlace->gameObject().SetActive(false);
  // Status and retry share the middle of the panel with the rows. The text reaches down to -30 and
  // the button starts at -70, so a long message does not run into it.
  screen->status = b.ui.Label(panel, "Status", {0, 120}, {820, 300}, "", 50);

  screen->retryButton =
      b.ui.TextButton(panel, "Retry", "orange", {0, -140}, {420, 140}, "RETRY", 58);
  ui::OnClick(screen->retryButton, screen, [screen] {
    Sound::PlayDefaultClick();
    screen->Retry();
  });
  screen->closeButton =
      b.ui.TextButton(panel, "Close", "green", {0, -760}, {420, 140}, "CLOSE", 58);
  ui::OnClick(screen->closeButton, screen, [screen] {
    Sound::PlayDefaultClick();
    screen->Close();
  });
  b.refs.leaderboardScreen = screen;
}

}  // namespace scenes::main_scene
