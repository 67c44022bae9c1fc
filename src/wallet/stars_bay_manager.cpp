/*
 * Turns accepted wallet exchanges into stars by listening to the shop controller's static event
 * between Awake and OnDestroy.
 */
#include "wallet/stars_bay_manager.h"

#include "engine/log.h"
#include "screens/currency_controller.h"
#include "wallet/tallyvo_shop_controller.h"

int StarsBayManager::starsCreditedTotal = 0;

// Amounts must match exactly; nothing is pro rata, so 100 buys 0 stars rather than 20.
int StarsBayManager::StarsFor(int amount) {
  if (amount == 250) return 50;
  if (amount == 50) return 10;
  return 0;
}

void StarsBayManager::Awake() {
  listener_ = TallyvoShopController::SuccesfulExchange.AddListener(
      [this](int n) { AddStarsFromExchange(n); });
}

// The event is static and outlives this object, while the listener captures this, so it must be
// removed here. A zero listener_ means none is registered.
void StarsBayManager::OnDestroy() {
  if (listener_) TallyvoShopController::SuccesfulExchange.RemoveListener(listener_);
  listener_ = 0;
}

void StarsBayManager::AddStarsFromExchange(int count) {
  engine::Log::Debug("Bougth: {}", count);
  const int stars = StarsFor(count);
  if (stars == 0) return;
  CurrencyController::CreditBalance(stars);
  starsCreditedTotal += stars;
}
