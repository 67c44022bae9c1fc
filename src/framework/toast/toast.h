#pragma once
// Short messages that slide in for a while; one longer than the screen is
// wide wraps onto more lines on a taller plate. A request made while another
// toast is up waits its turn; one that has waited more than two seconds by
// then is dropped, so a burst of messages never trails on for long. Their
// times are real time: a message lasts as long over a paused game.
#include <deque>
#include <string>

#include "engine/behaviour.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

class Toast : public engine::Behaviour {
 public:
  struct AToast {
    std::string msg;
    float duration = 0;
    /// Unscaled time of the request, in seconds.
    float requestTime = 0;
  };

  /// Requests older than this when their turn comes are never shown.
  static constexpr float kMaxWait = 2.0f;
  /// How long the slide-out takes after a toast's time is up.
  static constexpr float kHideSeconds = 0.75f;
  /// Room left around the text on the background plate.
  static constexpr float kBackgroundPadding = 30.0f;
  /// More room above and below wrapped lines, so they clear the plate's
  /// rounded ends.
  static constexpr float kLinePadding = 40.0f;

  static Toast* instance;

  /// The background plate, widened to the text.
  engine::RectTransform* backgroundTransform = nullptr;
  /// Carries the text label.
  engine::RectTransform* messageTransform = nullptr;
  /// On the toast panel; its boolean "show" slides the toast in and out.
  engine::Animator* anim = nullptr;
  bool isShowing = false;
  std::deque<AToast> queue;

  void ShowMessage(const std::string& msg, float duration);
  void Hide();
  void CompleteHiding();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RunQueue();
  void ShowToast(const AToast& toast);
  void FitPlate();
  void SetChildrenActive(bool active);

  // The plate's height for one line and where plate and text stood, as the
  // scene made them.
  float plateHeight_ = 0;
  float plateY_ = 0;
  float messageY_ = 0;
};
