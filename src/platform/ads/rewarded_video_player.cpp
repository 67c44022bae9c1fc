/*
 * Builds and drives the full-screen rewarded video. Show creates the object tree and wires the two
 * buttons, then Update advances the clock, animates the picture, fills the progress strip and
 * reports the end once. The video stays up after its end until Close is called. Close and
 * OnDestroy share closed_, so that one of onClosed and onAbandoned runs, not both.
 */
#include "platform/ads/rewarded_video_player.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene.h"
#include "engine/transform.h"

namespace platform::ads {
namespace {

using engine::GameObject;
using engine::Vec2;

// The picture breathes by this much of its size over each period.
constexpr float kZoomAmount = 0.04f;
constexpr double kZoomPeriodSeconds = 3.0;

// The anchor doubles as the pivot, so pos is the offset from a point of the parent to the same
// point of the element: {1, 1} with {-30, -30} sets the close control 30 units in from the top
// right.
GameObject* Element(engine::Scene& scene, GameObject* parent, const char* name, Vec2 anchor,
                    Vec2 pos, Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

engine::Text* Label(GameObject* o, const std::string& text, float size, engine::TextAnchor align) {
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->bold = true;
  t->alignment = align;
  // Leaves taps to the image beneath, so a tap on the X reaches the close button.
  t->raycastTarget = false;
  return t;
}

}  // namespace

RewardedVideoPlayer* RewardedVideoPlayer::Show(engine::Scene& scene,
                                               const RewardedCreative& creative,
                                               RewardedVideoCallbacks callbacks) {
  GameObject* root = scene.CreateObject("Rewarded Video");
  root->AddComponent<engine::RectTransform>()->StretchToParent();
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  auto* player = root->AddComponent<RewardedVideoPlayer>();
  player->callbacks_ = std::move(callbacks);
  player->durationSeconds_ = creative.durationSeconds;

  // A black backdrop takes every touch the video does not use.
  GameObject* back = scene.CreateObject("Backdrop", root);
  back->AddComponent<engine::RectTransform>()->StretchToParent();
  back->AddComponent<engine::Image>()->color = engine::Color::Black();

  GameObject* picture = scene.CreateObject("Picture", root);
  picture->AddComponent<engine::RectTransform>()->StretchToParent();
  auto* image = picture->AddComponent<engine::Image>();
  image->sprite = creative.picture;
  image->preserveAspect = true;
  player->pictureButton_ = picture->AddComponent<engine::Button>();
  player->pictureClick_ = player->pictureButton_->onClick.Connect([player] { player->Click(); });
  player->picture_ = &picture->transform();

  GameObject* badge = Element(scene, root, "Badge", {0, 1}, {30, -30}, {520, 90});
  badge->AddComponent<engine::Image>()->color = engine::Color::Hex(0x000000, 0.55f);
  player->countdown_ = Label(Element(scene, badge, "Countdown", {0.5f, 0.5f}, {0, 0}, {500, 90}),
                             "", 44, engine::TextAnchor::kMiddleCenter);

  GameObject* close = Element(scene, root, "Close", {1, 1}, {-30, -30}, {120, 120});
  close->AddComponent<engine::Image>()->color = engine::Color::Hex(0x000000, 0.6f);
  Label(Element(scene, close, "Cross", {0.5f, 0.5f}, {0, 0}, {120, 120}), "X", 64,
        engine::TextAnchor::kMiddleCenter);
  player->closeButton_ = close->AddComponent<engine::Button>();
  player->closeClick_ = player->closeButton_->onClick.Connect([player] { player->Close(); });

  GameObject* strip = Element(scene, root, "Progress", {0, 0}, {0, 0}, {1080, 16});
  auto* fill = strip->AddComponent<engine::Image>();
  fill->color = engine::Color::Hex(0xffd34d);
  fill->raycastTarget = false;
  strip->GetComponent<engine::RectTransform>()->pivot = {0, 0};
  player->progress_ = &strip->transform();
  // Starts empty; with the pivot at the left edge, scaling x from 0 to 1 grows it rightwards.
  player->progress_->SetLocalScale({0, 1});

  player->ShowRemaining();
  return player;
}

double RewardedVideoPlayer::remainingSeconds() const {
  return std::max(0.0, durationSeconds_ - elapsed_);
}

void RewardedVideoPlayer::ShowRemaining() {
  if (!countdown_) return;
  if (playedToEnd_) {
    countdown_->SetText("Reward granted");
  } else {
    // Rounded up: 2.1 seconds left reads 3, and 1 stays until the end.
    countdown_->SetText("Reward in " +
                        std::to_string(static_cast<int>(std::ceil(remainingSeconds()))));
  }
}

void RewardedVideoPlayer::Update() {
  if (closed_) return;
  elapsed_ += engine().time.unscaledDeltaTime;
  // The cosine swings the factor between 1 and 1 + kZoomAmount: 1.0 at 0 s, 1.04 at 1.5 s and 1.0
  // again at 3 s, so it starts and repeats without a jump.
  const float zoom =
      1.0f + kZoomAmount * 0.5f *
                 static_cast<float>(1.0 - std::cos(elapsed_ * 2.0 * M_PI / kZoomPeriodSeconds));
  if (picture_) picture_->SetLocalScale({zoom, zoom});
  if (progress_) {
    // A length of zero or less counts as done, which also avoids dividing by zero.
    const double done = durationSeconds_ > 0 ? std::min(1.0, elapsed_ / durationSeconds_) : 1.0;
    progress_->SetLocalScale({static_cast<float>(done), 1});
  }
  if (!playedToEnd_ && elapsed_ >= durationSeconds_) {
    // Set before the callback, so a Close made from inside it passes true to onClosed.
    playedToEnd_ = true;
    if (callbacks_.onPlayedToEnd) callbacks_.onPlayedToEnd();
  }
  ShowRemaining();
}

void RewardedVideoPlayer::Click() {
  if (closed_) return;
  if (callbacks_.onClicked) callbacks_.onClicked();
}

void RewardedVideoPlayer::Close() {
  if (closed_) return;
  // Marked first, so the OnDestroy brought on by Destroy returns early and onAbandoned stays
  // silent.
  closed_ = true;
  scene().Destroy(&gameObject());
  if (callbacks_.onClosed) callbacks_.onClosed(playedToEnd_);
}

// Reached with closed_ still false when the object goes without Close, as when its scene is torn
// down.
void RewardedVideoPlayer::OnDestroy() {
  if (closed_) return;
  closed_ = true;
  if (callbacks_.onAbandoned) callbacks_.onAbandoned();
}

}  // namespace platform::ads
