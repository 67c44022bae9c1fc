#pragma once
// A text label that always shows the balance in decimal: set when it is
// created and again on every change of the balance.
#include "engine/behaviour.h"
#include "engine/connection.h"

namespace engine {
class Text;
}

class CurrencyBallance : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show();
  engine::Text* text_ = nullptr;
  engine::Connection balanceChanged_;
};
