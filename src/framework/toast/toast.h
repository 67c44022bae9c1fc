#pragma once
// One-line messages that slide in for a while. A request made while another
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
  void OnDestroy() override;

 private:
  void RunQueue();
  void ShowToast(const AToast& toast);
  void SetChildrenActive(bool active);
};
