/*
 * Routes clicks of the engine button on the same object to the virtual OnButtonClick, so a
 * subclass's override receives them.
 */
#include "framework/buttons/my_button.h"

#include "engine/game_object.h"
#include "engine/render/button.h"
#include "framework/audio/sound.h"
#include "framework/core/widgets.h"

void MyButton::Start() {
  button = gameObject().GetComponent<engine::Button>();
  if (button) click_ = framework::AddClickListener(*button, [this] { OnButtonClick(); });
}

void MyButton::OnButtonClick() {
  Sound::PlayDefaultClick();
}
