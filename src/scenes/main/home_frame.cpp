// The home (start) frame: the title, the two buttons that start a Classic and
// a Challenge run, the leaderboard, rating, shop and guide buttons, the sound
// and music switches, the settings button and the star balance.
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/scene.h"
#include "framework/audio/sound.h"
#include "framework/buttons/button_music_toggle.h"
#include "framework/buttons/button_sound_toggle.h"
#include "framework/toast/toast.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "platform/connectivity/connectivity.h"
#include "platform/game_services/game_services_client.h"
#include "player/protection.h"
#include "scenes/main/home_top_row.h"
#include "scenes/main/hud_labels.h"
#include "scenes/main/main_build.h"
#include "scenes/services.h"
#include "screens/home_controller.h"
#include "screens/leaderboard_screen.h"

namespace scenes::main_scene {

namespace {

/// A round switch: the plate, and on it the glyph that shows the state and
/// takes the clicks.
template <typename ToggleButton>
void RoundSwitch(Build& b, engine::GameObject* parent, const char* name, const char* iconOn,
                 const char* iconOff, engine::Vec2 pos) {
  engine::GameObject* plate = b.ui.Element(parent, name, pos, {140, 140});
  // Only the glyph is a touch target: the plate is 140 across and the glyph 120, so a tap on the
  // rim around the glyph does not switch anything.
  b.ui.Picture(plate, "ui/button/round/purple")->raycastTarget = false;
  engine::GameObject* glyph = b.ui.Element(plate, "Switch", {0, 4}, {120, 120});
  b.ui.Picture(glyph, iconOn);
  glyph->AddComponent<engine::Button>();
  auto* toggle = glyph->AddComponent<ToggleButton>();
  toggle->on = b.Sprite(iconOn);
  toggle->off = b.Sprite(iconOff);
}

// A round button whose sign is a text character instead of an icon sprite. It comes back without a
// click handler, so the caller has to attach one.
engine::Button* CaptionRoundButton(Build& b, engine::GameObject* parent, const char* name,
                                   const char* colour, const char* caption, engine::Vec2 pos) {
  engine::GameObject* o = b.ui.Element(parent, name, pos, {150, 150});
  b.ui.Picture(o, std::string("ui/button/round/") + colour);
  auto* button = o->AddComponent<engine::Button>();
  b.ui.Label(o, "Caption", {0, 6}, {150, 150}, caption, 84);
  return button;
}

}  // namespace

// Needs `b.mc` and `b.canvas` set beforehand, and leaves `mc->startFrame` set for the login
// prompt, which is built into this frame later. The click handlers outlive `b`, a local of the
// scene builder, so they capture plain pointers by value and must not capture `b` itself.
void BuildHomeFrame(Build& b) {
  MainController* mc = b.mc;
  engine::GameObject* frame = b.ui.Fill(b.canvas, "StartFrame");
  mc->startFrame = frame;

  engine::Image* title = b.ui.PictureElement(frame, "GameTitle", "title", {0, 560}, {920, 320});
  mc->gameTitle = &title->gameObject();
  // A child of the title, so it moves and hides with it. At 80 high and centred on -200 it spans
  // -160 to -240, which starts right at the lower edge of the 320 high title.
  engine::Text* best = b.ui.Label(&title->gameObject(), "Best", {0, -200}, {600, 80}, "", 54,
                                  engine::TextAnchor::kMiddleCenter, ui::kTextGold);
  // The text starts empty and is filled from the stored number; the space in the prefix separates
  // the two, so a best of 120 reads "BEST 120".
  auto* bestLabel = best->gameObject().AddComponent<StoredNumberLabel>();
  bestLabel->key = Vantorel::Utils::BEST_SCORE_KEY;
  bestLabel->prefix = "BEST ";

  engine::Button* play =
      b.ui.TextButton(frame, "PlayClassic", "green", {0, 70}, {640, 200}, "PLAY", 96);
  // A Classic run starts at once: place the first group, then launch the shield.
  ui::OnClick(play, mc, [mc] {
    mc->LoadAndStartClassic();
    // The shield is looked up at the time of the click, not when the button is built; without one
    // the run still starts, only with no launch.
    if (mc->protection) mc->protection->StartRocket();
  });
  b.refs.playClassicButton = play;

  engine::Button* challenge =
      b.ui.TextButton(frame, "PlayChallenge", "orange", {0, -130}, {640, 160}, "CHALLENGE", 72);
  ui::OnClick(challenge, mc, [mc] { mc->LoadChallenge(); });
  b.refs.playChallengeButton = challenge;

  engine::GameObject* top = b.ui.Anchored(frame, "Top", {0.5f, 1.0f}, {0, -40}, {1080, 300});
  top->GetComponent<engine::RectTransform>()->insetBySafeArea = true;
  // Sits on the frame, not on the row it hides: a component on the row would be switched off along
  // with it and could not bring it back.
  frame->AddComponent<HomeTopRow>()->row = top;
  // The two switches and the settings button are 140 wide and stand 160 apart, at -430, -270 and
  // -110, which leaves 20 between neighbours.
  RoundSwitch<ButtonSoundToggle>(b, top, "Sound", "ui/icon/sound_on", "ui/icon/sound_off",
                                 {-430, 60});
  RoundSwitch<ButtonMusicToggle>(b, top, "Music", "ui/icon/music_on", "ui/icon/music_off",
                                 {-270, 60});
  StarGroup(b, top, "Star", {390, 60});
  // The settings panel: the switches again, and the privacy policy and terms.
  engine::Button* settings =
      b.ui.IconButton(top, "Settings", "purple", "settings", {-110, 60}, 140);
  auto* home = settings->gameObject().AddComponent<HomeController>();
  ui::OnClick(settings, home, [home] { home->OnClick(HomeController::SETTINGS); });
  b.refs.settingsButton = settings;

  engine::Button* leaderboard =
      b.ui.IconButton(frame, "Leaderboard", "blue", "leaderboard", {-380, -560}, 160);
  platform::GameServicesClient* gameServices = &b.services.gameServicesClient();
  platform::Connectivity* connectivity = &b.services.connectivity();
  ui::OnClick(leaderboard, mc, [mc, gameServices, connectivity] {
    Sound::PlayDefaultClick();
    // The toast only explains why the player is signed out, judged from the network and the last
    // sign-in at the moment of the click. It needs a live Toast instance and does not stop the
    // click: the leaderboard is asked for either way.
    if (!gameServices->IsAuthenticated() && Toast::instance) {
      Toast::instance->ShowMessage(
          LeaderboardScreen::SignedOutLine(connectivity->IsReachable(),
                                           gameServices->lastSignInUnreachable()),
          2.0f);
    }
    mc->ShowLeaderboard();
  });
  b.refs.leaderboardButton = leaderboard;
  engine::Button* rate = b.ui.IconButton(frame, "Rate", "red", "rate", {-380, -760}, 160);
  ui::OnClick(rate, mc, [mc] {
    Sound::PlayDefaultClick();
    mc->RateGameClick();
  });
  engine::Button* shop = b.ui.IconButton(frame, "Shop", "green", "shop", {380, -560}, 160);
  ui::OnClick(shop, mc, [mc] { mc->ShowShop(); });
  b.refs.shop.openButton = shop;
  engine::Button* guide = CaptionRoundButton(b, frame, "Guide", "orange", "?", {380, -760});
  ui::OnClick(guide, mc, [mc] { mc->ShowGuide(); });
  // The round buttons stand beside the rocket, which keeps its height above
  // the bottom edge on every screen.
  for (engine::Button* button : {leaderboard, rate, shop, guide}) {
    ui::KeepToBottom(&button->gameObject());
  }
}

}  // namespace scenes::main_scene
