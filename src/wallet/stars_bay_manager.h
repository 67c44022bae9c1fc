#pragma once
// The star grant of the wallet exchange: 250 of wallet money buys 50 stars,
// 50 buys 10, other amounts buy none. It listens for the whole life of its
// object (not only while the star panel shows), so every accepted exchange
// is credited exactly once whatever the player is looking at.
#include "engine/behaviour.h"
#include "engine/connection.h"

class StarsBayManager : public engine::Behaviour {
 public:
  /// The stars an exchange of `amount` buys.
  static int StarsFor(int amount);

  /// Stars credited by exchanges since the program started.
  static int starsCreditedTotal;

  void Awake() override;
  void OnDestroy() override;
  void AddStarsFromExchange(int count);

 private:
  engine::Connection exchange_;
};
