#pragma once
// The base of the framework's buttons: a click plays the Default click sound,
// then the subclass does its part.
#include "engine/behaviour.h"
#include "engine/connection.h"

namespace engine {
class Button;
}

class MyButton : public engine::Behaviour {
 public:
  /// The button on the same object, found at start.
  engine::Button* button = nullptr;

  void Start() override;
  virtual void OnButtonClick();

 private:
  engine::Connection click_;
};
