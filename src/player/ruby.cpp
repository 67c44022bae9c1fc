/*
 * Queues a ruby for destruction once it drops below kLeaveBelowY, unless already queued.
 */
#include "player/ruby.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/transform.h"

void Ruby::Update() {
  if (gameObject().destroyPending()) return;
  if (transform().position().y < kLeaveBelowY) scene().Destroy(&gameObject());
}
