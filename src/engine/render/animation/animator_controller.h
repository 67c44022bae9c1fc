#pragma once
// The state machine an Animator runs: named states that each play a clip,
// and transitions between them fired by triggers, booleans and exit times.
// Built once (by scene code) and shared between animators.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/animation/animation_clip.h"

namespace engine {

struct AnimatorCondition {
  enum class Kind { kTrigger, kIfTrue, kIfFalse };
  Kind kind = Kind::kTrigger;
  std::string parameter;

  static AnimatorCondition Trigger(std::string name) { return {Kind::kTrigger, std::move(name)}; }
  static AnimatorCondition If(std::string name) { return {Kind::kIfTrue, std::move(name)}; }
  static AnimatorCondition IfNot(std::string name) { return {Kind::kIfFalse, std::move(name)}; }
};

struct AnimatorTransition {
  /// The state it leaves; empty means any state.
  std::string from;
  std::string to;
  /// All must hold. Triggers named here are used up when it fires.
  std::vector<AnimatorCondition> conditions;
  /// When set, it can only fire once the state's normalised time (1 = end of
  /// its clip) has reached this value.
  std::optional<float> exitTime;
};

struct AnimatorState {
  std::string name;
  /// May be null: a state that only waits for a transition.
  ClipPtr clip;
  /// Playback rate of the clip.
  float speed = 1;
};

struct AnimatorController {
  std::vector<AnimatorState> states;
  /// Checked in order; the first that may fire does.
  std::vector<AnimatorTransition> transitions;
  /// The state entered on enable; the first state when empty.
  std::string defaultState;

  /// Index of the state called `name`, or -1.
  int StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
      if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
