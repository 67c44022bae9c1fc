#pragma once
// Plays an AnimatorController on its object: the current state's clip is
// sampled every frame onto the object (and the children its curves name), and
// triggers, booleans and exit times move it between states. Only one layer.
//
// Runs in LateUpdate, after the game's Update, so a trigger set during Update
// shows on the same frame. On enable the animator starts over in the default
// state with no triggers pending (booleans keep their values).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/animation/animator_controller.h"

namespace engine {

class Animator : public Behaviour {
 public:
  ControllerPtr controller;
  /// Advance on real time, so the animation keeps playing while the game is
  /// paused with a time scale of 0 (dialogs, fades).
  bool updateUnscaled = false;
  /// Multiplies the playback rate of every state.
  float speed = 1;

  /// Replaces the controller and enters its default state.
  void SetController(ControllerPtr newController);

  /// Sets a trigger; it stays set until a transition uses it or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  /// Jumps to the state called `stateName` at its start. Unknown names are
  /// logged and ignored.
  void Play(std::string_view stateName);

  bool IsCurrentState(std::string_view name) const { return currentStateName() == name; }
  /// Empty when there is no controller.
  const std::string& currentStateName() const;
  /// Seconds spent in the current state (scaled by the state's speed).
  float stateTime() const { return static_cast<float>(stateTime_); }
  /// Time in the current state divided by its clip's length (grows past 1
  /// for a looping clip; 0 for a state without a clip).
  float normalizedTime() const;

  /// Calls `listener` each time the playhead passes an event named `name`.
  /// Returns a token for RemoveEventListener.
  /// @warning A listener may set triggers, change state, deactivate or
  /// destroy the object; the animator then stops delivering the old state's
  /// remaining events for this frame.
  int AddEventListener(std::string name, std::function<void()> listener);
  void RemoveEventListener(int token);

  /// Advances by `seconds` at once, as a frame would (tests and tools).
  void Advance(float seconds);

  void OnEnable() override;
  void LateUpdate() override;

 private:
  const AnimatorState* currentState() const;
  int DefaultStateIndex() const;
  /// Enters the default state when the controller is new (also when the
  /// field was assigned directly).
  void EnsureState();
  void Enter(int stateIndex);
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void FireEvents(double from, double to);
  void Sample();
  GameObject* ResolveTarget(const std::string& path);

  // Held (not just compared) so a replaced controller's address is never reused
  // while we still think it is bound.
  ControllerPtr boundController_;
  int stateIndex_ = -1;
  bool freshState_ = false;  // entered, no frame played yet
  double stateTime_ = 0;
  // Bumped on every state change so event delivery notices a switch made by
  // a listener.
  unsigned stateSerial_ = 0;
  // Bumped whenever a trigger or boolean changes.
  unsigned paramsSerial_ = 0;
  // The state and parameters at which a state without a clip last found no
  // transition to fire (see TryTransition); the state serial never reaches ~0.
  unsigned settledState_ = ~0u;
  unsigned settledParams_ = 0;
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<std::string> triggers_;
  struct Listener {
    int token;
    std::string name;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
  int nextToken_ = 1;
  std::map<std::string, Ref<GameObject>, std::less<>> targets_;
  // Last frame shown per frame track of the current state (-1: none yet).
  std::vector<int> shownFrames_;
};

}  // namespace engine
