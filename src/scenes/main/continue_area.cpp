// The continue offer over the run: a dimmed screen and a panel with the title,
// the best score, the count-down bar above the watch-video button, its
// caption, "no thanks" (offering) or restart (restart state), and end run,
// shop and Challenge below. Also the advert controllers and the full-screen
// house banner above everything of the game.
#include "adverts/ad_mod_controller.h"
#include "adverts/banner_cntr.h"
#include "adverts/secondary_ads_controller.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ads/secondary_ads.h"
#include "platform/connectivity/connectivity.h"
#include "player/my_player.h"
#include "scenes/main/centred_row.h"
#include "scenes/main/countdown_bar.h"
#include "scenes/main/main_build.h"
#include "scenes/main/offer_mode_rows.h"
#include "scenes/services.h"
#include "screens/continue_frame.h"

namespace scenes::main_scene {

using engine::TextAnchor;

namespace {

void BuildOfferPanel(Build& b, ContinueFrame* frame, engine::GameObject* content) {
  engine::GameObject* panel = b.ui.Element(content, "Panel", {0, 80}, {900, 1240});
  frame->classicgame = b.Sprite("ui/continue/classic");
  frame->challengegame = b.Sprite("ui/continue/challenge");
  frame->bakcground = b.ui.Picture(panel, "ui/continue/classic");
  frame->bakcground->raycastTarget = false;

  // Sized so "CHALLENGE FAILED", the longer title, stays on one line with
  // the panel's frame clear on both sides.
  frame->textHeader = b.ui.Label(panel, "Title", {0, 495}, {720, 110}, "GAME OVER", 58,
                                 TextAnchor::kMiddleCenter, ui::kTextGold);
  // The caption ends and the score begins a little either side of the middle.
  engine::GameObject* best = b.ui.Element(panel, "Best", {0, 400}, {600, 80});
  b.ui.Label(best, "Caption", {-160, 0}, {300, 80}, "BEST", 46, TextAnchor::kMiddleRight,
             ui::kTextGold);
  frame->bestScore =
      b.ui.Label(best, "BestScore", {165, 0}, {300, 80}, "0", 54, TextAnchor::kMiddleLeft);
  auto* rows = panel->AddComponent<OfferModeRows>();
  rows->classicRow = best;
  rows->challengeRow = b.ui.Element(panel, "Level", {0, 400}, {600, 80});
  rows->levelText = b.ui.Label(rows->challengeRow, "Caption", {0, 0}, {600, 80}, "", 46,
                               TextAnchor::kMiddleCenter, ui::kTextGold);

  // The watch-video control: the count-down bar (emptying as the seconds
  // go, the seconds written on it) above a round video button.
  frame->playToVideo = b.ui.Element(panel, "PlayToVideo", {0, 140}, {700, 420});
  b.ui.PictureElement(frame->playToVideo, "BarBack", "ui/progress/back", {0, 170}, {520, 70});
  engine::GameObject* fill = b.ui.Element(frame->playToVideo, "BarFill", {0, 170}, {500, 52});
  frame->progressBar = b.ui.Picture(fill, "ui/progress/fill");
  frame->progressBar->type = engine::Image::Type::kFilled;
  frame->progressBar->raycastTarget = false;
  auto* drain = fill->AddComponent<CountdownBar>();
  drain->frame = frame;
  drain->bar = frame->progressBar;
  frame->timer = b.ui.Label(frame->playToVideo, "Timer", {0, 170}, {200, 70}, "10", 50);
  engine::Button* video =
      b.ui.IconButton(frame->playToVideo, "WatchVideo", "green", "video", {0, -40}, 260);
  ui::OnClick(video, frame, [frame] { frame->OnShowRewardedClick(); });

  frame->textVideo =
      b.ui.Label(panel, "Caption", {0, -140}, {840, 130}, "WATCH A VIDEO TO CONTINUE", 52);

  frame->play = b.ui.Element(panel, "Play", {0, -305}, {520, 140});
  engine::Button* noThanks =
      b.ui.TextButton(frame->play, "NoThanks", "blue", {0, 0}, {480, 130}, "NO THANKS", 56);
  ui::OnClick(noThanks, frame, [frame] { frame->OnNoClick(false); });

  frame->playTimer = b.ui.Element(panel, "PlayTimer", {0, 40}, {700, 420});
  engine::Button* restart =
      b.ui.IconButton(frame->playTimer, "Restart", "orange", "replay", {0, 0}, 260);
  ui::OnClick(restart, frame, [frame] { frame->Play(); });

  // End run, shop and (in Classic) Challenge, centred whichever are shown.
  engine::GameObject* row = b.ui.Element(panel, "Choices", {0, -480}, {760, 170});
  row->AddComponent<CentredRow>()->spacing = 250;
  // The house ends the run and goes home. After a Classic run ending it
  // shows the score on the home frame; a Challenge run's end would put up
  // the level's own failed dialog over this one, so there it goes straight
  // home instead.
  engine::Button* end = b.ui.IconButton(row, "EndRun", "red", "home", {-250, 0}, 170);
  ui::OnClick(end, frame, [frame, mc = b.mc] {
    if (Vantorel::Utils::GetGameMode() == Vantorel::Utils::CLASSIC_MODE) {
      frame->GameOver();
    } else {
      frame->Showrate();
      mc->HomeBtnClick(true);
    }
  });
  engine::Button* shop = b.ui.IconButton(row, "Shop", "blue", "shop", {0, 0}, 170);
  ui::OnClick(shop, frame, [frame] { frame->ShowShop(); });
  frame->challenge = b.ui.Element(row, "Challenge", {250, 0}, {170, 170});
  engine::Button* challenge =
      b.ui.IconButton(frame->challenge, "LoadChallenges", "orange", "next", {0, 0}, 170);
  ui::OnClick(challenge, frame, [frame] { frame->LoadChallenges(); });

  b.refs.continueWatchButton = video;
  b.refs.continueNoThanksButton = noThanks;
  b.refs.continueRestartButton = restart;
  b.refs.continueEndRunButton = end;
}

void BuildHouseBanner(Build& b) {
  engine::GameObject* root = b.scene.CreateObject("House Banner");
  root->AddComponent<engine::RectTransform>()->StretchToParent();
  root->AddComponent<engine::Canvas>()->sortingOrder = kBannerCanvas;
  auto* banner = root->AddComponent<BannerCntr>();
  banner->http = &b.services.http();
  banner->work = b.services.answersTapped() ? nullptr : &b.services.backgroundWork();
  banner->walletBaseUrl = b.services.deployment().walletBaseUrl;
  banner->walletAppStoreUrl = b.services.deployment().walletAppStoreUrl;
  platform::Connectivity* connectivity = &b.services.connectivity();
  // The first probe is still under way when the banner starts: a network
  // not yet known to be absent is tried (a download without one just fails).
  banner->hasNetwork = [connectivity] {
    return connectivity->IsReachable() || connectivity->probing();
  };

  banner->_rewarded = b.ui.Fill(root, "Rewarded");
  b.ui.Fill(banner->_rewarded, "Backdrop")->AddComponent<engine::Image>()->color =
      engine::Color::Black();
  engine::GameObject* picture = b.ui.Fill(banner->_rewarded, "Picture");
  banner->_rewardedImage = picture->AddComponent<engine::Image>();
  banner->_rewardedImage->preserveAspect = true;
  banner->_rewardedButton = picture->AddComponent<engine::Button>();
  // The picture has no words of its own: say what it offers and what a tap
  // does. Only labels, so a tap on them still reaches the picture.
  engine::GameObject* words =
      b.ui.Anchored(banner->_rewarded, "Words", {0.5f, 0.0f}, {0, 120}, {980, 330});
  b.ui.Picture(words, "ui/toast")->raycastTarget = false;
  b.ui.Label(words, "Offer", {0, 70}, {900, 150},
             "Get stars for your rocket with the Tallyvo wallet app", 54, TextAnchor::kMiddleCenter,
             ui::kTextGold);
  b.ui.Label(words, "Tap", {0, -95}, {900, 80}, "Tap the picture to open its store page", 42);
  banner->_RewardedCloseButton =
      b.ui.IconButton(banner->_rewarded, "Close", "red", "close", {440, 820}, 140);
  b.refs.bannerCloseButton = banner->_RewardedCloseButton;
  b.refs.bannerPictureButton = banner->_rewardedButton;
}

}  // namespace

void BuildContinueFrame(Build& b) {
  engine::GameObject* root = b.ui.Fill(b.canvas, "ContinueFrame");
  auto* frame = root->AddComponent<ContinueFrame>();
  frame->secondary = &b.services.secondaryAds();
  platform::Connectivity* connectivity = &b.services.connectivity();
  frame->hasVerifiedConnection = [connectivity] { return connectivity->HasVerifiedConnection(); };

  frame->content = b.ui.Fill(root, "Content");
  // Takes every touch, so nothing of the run reacts behind the offer.
  frame->content->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0b1024, 0.7f);
  BuildOfferPanel(b, frame, frame->content);
  frame->content->SetActive(false);
  b.mc->continueFrame = frame;
  b.refs.continueFrame = frame;
}

void BuildAdverts(Build& b) {
  engine::GameObject* ads = b.scene.CreateObject("Adverts");
  auto* primary = ads->AddComponent<AdModController>();
  primary->sdk = &b.services.rewardedVideo();
  primary->rewardedUnitId = b.services.deployment().primaryRewardedUnitId;
  // The network shows no banner of its own in this game: its place stays empty.
  primary->_shovbanner = b.scene.CreateObject("Network Banner Place", ads);
  primary->_player = b.mc->player ? &b.mc->player->transform() : nullptr;

  auto* secondary = ads->AddComponent<SecondaryAdsController>();
  secondary->sdk = &b.services.secondaryAds();
  secondary->consent = b.services.deployment().adConsent;
  platform::ads::SecondaryAds* sdk = &b.services.secondaryAds();
  b.mc->isSecondaryAdsInitialized = [sdk] { return sdk->IsInitialized(); };
  b.refs.primaryAds = &b.services.rewardedVideo();
  b.refs.secondaryAds = sdk;

  BuildHouseBanner(b);
}

}  // namespace scenes::main_scene
