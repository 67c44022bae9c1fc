#pragma once
// The full-screen rewarded video: the creative's picture over the whole
// screen, gently animated for the video's length, with a count-down to the
// reward, a progress strip, a close control (closing before the end earns
// nothing) and the picture itself as the click-through. It runs on real time,
// as a network's own video activity would, whatever the game's time scale.
#include <functional>

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "platform/ads/rewarded_creative.h"

namespace engine {
class Button;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace platform::ads {

struct RewardedVideoCallbacks {
  /// The video ran its whole length.
  std::function<void()> onPlayedToEnd;
  /// The player tapped the picture.
  std::function<void()> onClicked;
  /// The video left the screen; `playedToEnd` tells whether it had finished.
  std::function<void(bool playedToEnd)> onClosed;
  /// The video was destroyed with its scene before it was closed; no game
  /// code should hear of it, the network only forgets it.
  std::function<void()> onAbandoned;
};

class RewardedVideoPlayer : public engine::Behaviour {
 public:
  /// Canvas order of the video: above every dialog, toast and fader.
  static constexpr int kSortingOrder = 100;

  /// Puts `creative` over the active scene of `scene`'s engine. Returns the
  /// player, owned by the scene.
  static RewardedVideoPlayer* Show(engine::Scene& scene, const RewardedCreative& creative,
                                   RewardedVideoCallbacks callbacks);

  void Update() override;
  void OnDestroy() override;

  /// The close control: the video leaves the screen now.
  void Close();
  /// A tap on the picture.
  void Click();

  double remainingSeconds() const;
  bool playedToEnd() const { return playedToEnd_; }
  bool closed() const { return closed_; }
  engine::Button* closeButton() const { return closeButton_; }
  engine::Button* pictureButton() const { return pictureButton_; }
  engine::Text* countdown() const { return countdown_; }

 private:
  void ShowRemaining();

  RewardedVideoCallbacks callbacks_;
  double durationSeconds_ = 0;
  double elapsed_ = 0;
  bool playedToEnd_ = false;
  bool closed_ = false;
  engine::Button* closeButton_ = nullptr;
  engine::Button* pictureButton_ = nullptr;
  engine::Transform* picture_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::Transform* progress_ = nullptr;
  engine::Connection pictureClick_;
  engine::Connection closeClick_;
};

}  // namespace platform::ads
