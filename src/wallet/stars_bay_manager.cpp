#include "wallet/stars_bay_manager.h"

#include <string>

#include "engine/log.h"
#include "framework/toast/toast.h"
#include "wallet/tallyvo_shop_controller.h"

int StarsBayManager::starsCreditedTotal = 0;

// Amounts must match exactly; nothing is pro rata, so 100 buys 0 stars rather than 20.
int StarsBayManager::StarsFor(int amount) {
  if (amount == 250) return 50;
  if (amount == 50) return 10;
  return 0;
}

void StarsBayManager::Awake() {
  exchange_ =
      TallyvoShopController::SuccesfulExchange.Connect([this](int n) { AddStarsFromExchange(n); });
}

void StarsBayManager::OnDestroy() {
  exchange_.Disconnect();
}

void StarsBayManager::AddStarsFromExchange(int count) {
  // The stars themselves are already stored: the exchange desk credits them
  // with the exchange's note cleared in one transaction, whether or not this
  // scene still lives when the answer comes.
  engine::Log::Debug("Bougth: {}", count);
  // The balance moves on its own; say what came in and why.
  const int stars = StarsFor(count);
  if (stars > 0 && Toast::instance) {
    Toast::instance->ShowMessage("+" + std::to_string(stars) + " stars added for " +
                                     std::to_string(count) + " of your wallet money",
                                 kCreditedToastSeconds);
  }
}
