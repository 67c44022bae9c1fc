/*
 * Gives a behaviour its way to the scene, engine and time, all reached through its object, and
 * passes switches and routines on to them. gameObject_ starts out null, so these calls need an
 * attached behaviour and cannot be used in a constructor.
 */
#include "engine/behaviour.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

Transform& Behaviour::transform() const {
  return gameObject_->transform();
}
Scene& Behaviour::scene() const {
  return gameObject_->scene();
}
Engine& Behaviour::engine() const {
  return gameObject_->scene().engine();
}
const Time& Behaviour::time() const {
  return engine().time;
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && awoken_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Comes before the return below, so a behaviour switched on while its object is inactive is
  // unparked too.
  if (enabled && parkedHooks_) scene().UnparkHooks(this);
  if (!awoken_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
  if (enabled) {
    scene().EnableBehaviour(this);
  } else {
    scene().DisableBehaviour(this);
  }
}

void Behaviour::StartRoutine(Routine routine) {
  if (!gameObject_->activeInHierarchy() || gameObject_->destroyPending()) {
    Log::Error("routine not started: object \"{}\" is inactive", gameObject_->name());
    return;
  }
  engine().routines.Start(this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
  engine().routines.StopAll(this);
}

}  // namespace engine
