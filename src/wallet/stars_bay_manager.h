#pragma once
// The star grant of the wallet exchange: 250 of wallet money buys 50 stars,
// 50 buys 10, other amounts buy none. The exchange desk credits them (it
// outlives the scene); this object logs each accepted exchange it hears of.
#include "engine/behaviour.h"
#include "engine/connection.h"

class StarsBayManager : public engine::Behaviour {
 public:
  /// The stars an exchange of `amount` buys.
  static int StarsFor(int amount);

  static constexpr float kCreditedToastSeconds = 3.0f;

  /// Stars credited by exchanges since the program started (by the desk).
  static int starsCreditedTotal;

  void Awake() override;
  void OnDestroy() override;
  void AddStarsFromExchange(int count);

 private:
  engine::Connection exchange_;
};
