#pragma once
// Bound to a scene event: asks for a rating a moment later, unless the player
// has already been sent to the store.
#include <functional>

#include "engine/behaviour.h"

class ShowRateDialog : public engine::Behaviour {
 public:
  void Show();

 private:
  /// Made once and reused for every request.
  static std::function<void()> showTask_;
};
