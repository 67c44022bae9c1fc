#include "engine/render/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/animation/animated_properties.h"

namespace engine {

namespace {

const std::string kNoState;

// Where the playhead of a clip is after `stateTime` seconds in its state.
float ClipTime(const AnimationClip& clip, double stateTime) {
  double length = clip.Length();
  if (length <= 0) return 0;
  if (clip.loop) return static_cast<float>(std::fmod(stateTime, length));
  return static_cast<float>(std::min(stateTime, length));
}

void ApplyProperty(GameObject& target, AnimatedProperty property, float value) {
  Transform& t = target.transform();
  switch (property) {
    case AnimatedProperty::kPositionX:
    case AnimatedProperty::kPositionY: {
      // A canvas element moves by its anchored position, anything else by its
      // local one (as SetAnimatedPosition does), its component looked up once.
      const bool x = property == AnimatedProperty::kPositionX;
      if (auto* rect = target.GetComponent<RectTransform>()) {
        (x ? rect->anchoredPosition.x : rect->anchoredPosition.y) = value;
      } else {
        Vec2 p = t.localPosition();
        t.SetLocalPosition(x ? Vec2{value, p.y} : Vec2{p.x, value});
      }
      break;
    }
    case AnimatedProperty::kScaleX:
      t.SetLocalScale({value, t.localScale().y});
      break;
    case AnimatedProperty::kScaleY:
      t.SetLocalScale({t.localScale().x, value});
      break;
    case AnimatedProperty::kRotation:
      t.SetLocalRotation(value);
      break;
    case AnimatedProperty::kColorR:
    case AnimatedProperty::kColorG:
    case AnimatedProperty::kColorB:
    case AnimatedProperty::kColorA: {
      Color c = GetAnimatedColor(target);
      if (property == AnimatedProperty::kColorR) c.r = value;
      if (property == AnimatedProperty::kColorG) c.g = value;
      if (property == AnimatedProperty::kColorB) c.b = value;
      if (property == AnimatedProperty::kColorA) c.a = value;
      SetAnimatedColor(target, c);
      break;
    }
  }
}

}  // namespace

void Animator::SetController(ControllerPtr newController) {
  controller = std::move(newController);
  boundController_ = nullptr;
  EnsureState();
}

void Animator::SetTrigger(std::string_view name) {
  if (GetTrigger(name)) return;
  triggers_.emplace_back(name);
  ++paramsSerial_;
}

void Animator::ResetTrigger(std::string_view name) {
  if (std::erase_if(triggers_, [&](const std::string& t) { return t == name; }) > 0) {
    ++paramsSerial_;
  }
}

bool Animator::GetTrigger(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    bools_.emplace(std::string(name), value);
  } else if (it->second != value) {
    it->second = value;
  } else {
    return;
  }
  ++paramsSerial_;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Play(std::string_view stateName) {
  EnsureState();
  int index = controller ? controller->StateIndex(stateName) : -1;
  if (index < 0) {
    Log::Error("animator on \"{}\": no state \"{}\"", gameObject().name(), stateName);
    return;
  }
  Enter(index);
}

const std::string& Animator::currentStateName() const {
  if (!controller) return kNoState;
  int index = stateIndex_;
  // A controller assigned but not yet entered starts in its default state.
  if (controller != boundController_) index = DefaultStateIndex();
  if (index < 0 || index >= static_cast<int>(controller->states.size())) return kNoState;
  return controller->states[static_cast<size_t>(index)].name;
}

float Animator::normalizedTime() const {
  const AnimatorState* state = currentState();
  if (!state) return 0;
  // A state without a clip has nothing to wait for.
  if (!state->clip || state->clip->Length() <= 0) return 1;
  return static_cast<float>(stateTime_ / state->clip->Length());
}

int Animator::AddEventListener(std::string name, std::function<void()> listener) {
  int token = nextToken_++;
  listeners_.push_back({token, std::move(name), std::move(listener)});
  return token;
}

void Animator::RemoveEventListener(int token) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.token == token; });
}

void Animator::OnEnable() {
  triggers_.clear();
  ++paramsSerial_;
  boundController_ = nullptr;
  EnsureState();
}

void Animator::LateUpdate() {
  Advance(updateUnscaled ? time().unscaledDeltaTime : time().deltaTime);
}

void Animator::Advance(float seconds) {
  // Settled in a state without a clip (idle until a trigger, a boolean or the
  // state changes): there is nothing to fire, sample or leave, and only the
  // state's time goes on.
  if (controller == boundController_ && !freshState_ && settledState_ == stateSerial_ &&
      settledParams_ == paramsSerial_) {
    const AnimatorState* idle = currentState();
    if (idle && !idle->clip) {
      const double step = static_cast<double>(seconds) * speed * idle->speed;
      if (step > 0) stateTime_ += step;
      return;
    }
  }
  EnsureState();
  if (!currentState()) return;
  // Triggers and booleans set since the last frame; a new state starts
  // playing on this same frame.
  TryTransition();
  const AnimatorState* state = currentState();
  double step = static_cast<double>(seconds) * speed * state->speed;
  double from = freshState_ ? -1.0 : stateTime_;
  if (step > 0) stateTime_ += step;
  unsigned serial = stateSerial_;
  if (step > 0 || freshState_) {
    freshState_ = false;
    FireEvents(from, stateTime_);
  }
  // A listener may have switched state or taken the object out of play.
  if (!isActiveAndEnabled() || gameObject().destroyPending()) return;
  Sample();
  // Exit times reached on this frame (unless a listener already moved on).
  if (serial == stateSerial_ && TryTransition()) Sample();
}

const AnimatorState* Animator::currentState() const {
  if (!controller || controller != boundController_) return nullptr;
  if (stateIndex_ < 0 || stateIndex_ >= static_cast<int>(controller->states.size())) return nullptr;
  return &controller->states[static_cast<size_t>(stateIndex_)];
}

int Animator::DefaultStateIndex() const {
  if (!controller || controller->states.empty()) return -1;
  if (controller->defaultState.empty()) return 0;
  int index = controller->StateIndex(controller->defaultState);
  return index < 0 ? 0 : index;
}

void Animator::EnsureState() {
  if (controller == boundController_) return;
  boundController_ = controller;
  targets_.clear();
  if (controller && !controller->defaultState.empty() &&
      controller->StateIndex(controller->defaultState) < 0) {
    Log::Error("animator on \"{}\": no default state \"{}\"", gameObject().name(),
               controller->defaultState);
  }
  Enter(DefaultStateIndex());
}

void Animator::Enter(int stateIndex) {
  stateIndex_ = stateIndex;
  stateTime_ = 0;
  freshState_ = true;
  ++stateSerial_;
  const AnimatorState* state = currentState();
  size_t tracks = state && state->clip ? state->clip->frameTracks.size() : 0;
  shownFrames_.assign(tracks, -1);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    switch (c.kind) {
      case AnimatorCondition::Kind::kTrigger:
        if (!GetTrigger(c.parameter)) return false;
        break;
      case AnimatorCondition::Kind::kIfTrue:
        if (!GetBool(c.parameter)) return false;
        break;
      case AnimatorCondition::Kind::kIfFalse:
        if (GetBool(c.parameter)) return false;
        break;
    }
  }
  return true;
}

bool Animator::TryTransition() {
  const AnimatorState* state = currentState();
  if (!state) return false;
  // Only an exit time makes a transition look at the time: once none of the
  // state's transitions without one could fire, none can until a trigger, a
  // boolean or the state changes (the same for a state without a clip, whose
  // normalised time stays 1). An idle animator costs next to nothing.
  const bool timeless = !state->clip || state->clip->Length() <= 0;
  if (settledState_ == stateSerial_ && settledParams_ == paramsSerial_) return false;
  bool waitsOnTime = false;
  for (const AnimatorTransition& t : controller->transitions) {
    bool fromAny = t.from.empty();
    if (!fromAny && t.from != state->name) continue;
    if (fromAny && t.to == state->name) {
      // Re-entering the current state from "any state" only on a trigger, or
      // a boolean would restart it every frame.
      bool hasTrigger = std::any_of(t.conditions.begin(), t.conditions.end(), [](const auto& c) {
        return c.kind == AnimatorCondition::Kind::kTrigger;
      });
      if (!hasTrigger) continue;
    }
    if (t.exitTime && !timeless) waitsOnTime = true;
    if (t.exitTime && normalizedTime() < *t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    int target = controller->StateIndex(t.to);
    if (target < 0) {
      Log::Error("animator on \"{}\": transition to unknown state \"{}\"", gameObject().name(),
                 t.to);
      continue;
    }
    for (const AnimatorCondition& c : t.conditions) {
      if (c.kind == AnimatorCondition::Kind::kTrigger) ResetTrigger(c.parameter);
    }
    Enter(target);
    return true;
  }
  if (!waitsOnTime) {
    settledState_ = stateSerial_;
    settledParams_ = paramsSerial_;
  }
  return false;
}

void Animator::FireEvents(double from, double to) {
  const AnimatorState* state = currentState();
  if (!state || !state->clip || state->clip->events.empty() || listeners_.empty()) return;
  const AnimationClip& clip = *state->clip;
  double length = clip.Length();

  // Every passing of an event in (from, to], in time order.
  struct Hit {
    double at;
    const std::string* name;
  };
  std::vector<Hit> hits;
  for (const AnimationEvent& e : clip.events) {
    double t = e.time;
    if (clip.loop && length > 0) {
      double k = std::max(0.0, std::floor((from - t) / length) + 1);
      for (double at = t + k * length; at <= to; at += length) {
        if (at > from) hits.push_back({at, &e.name});
      }
    } else if (t > from && t <= to) {
      hits.push_back({t, &e.name});
    }
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.at < b.at; });

  unsigned serial = stateSerial_;
  ControllerPtr keepAlive = controller;  // a listener may swap the controller
  for (const Hit& hit : hits) {
    std::vector<std::function<void()>> calls;
    for (const Listener& l : listeners_) {
      if (l.name == *hit.name) calls.push_back(l.call);
    }
    for (auto& call : calls) {
      call();
      if (serial != stateSerial_ || !isActiveAndEnabled() || gameObject().destroyPending()) return;
    }
  }
}

void Animator::Sample() {
  const AnimatorState* state = currentState();
  if (!state || !state->clip) return;
  float t = ClipTime(*state->clip, stateTime_);
  // Writing the curves calls no code of the game's, so the controller (which
  // holds the clip) stays as it is meanwhile.
  for (const CurveBinding& binding : state->clip->curves) {
    if (GameObject* target = ResolveTarget(binding.path)) {
      ApplyProperty(*target, binding.property, binding.curve.Evaluate(t));
    }
  }
  if (state->clip->frameTracks.empty()) return;
  // A picture shown may replace the controller: the clip is held until done.
  ClipPtr clip = state->clip;
  for (size_t i = 0; i < clip->frameTracks.size() && i < shownFrames_.size(); ++i) {
    const FrameTrack& track = clip->frameTracks[i];
    if (track.frameTimes.empty() || !track.show) continue;
    auto after = std::upper_bound(track.frameTimes.begin(), track.frameTimes.end(), t);
    int frame = std::max(0, static_cast<int>(after - track.frameTimes.begin()) - 1);
    if (frame == shownFrames_[i]) continue;
    shownFrames_[i] = frame;
    if (GameObject* target = ResolveTarget(track.path)) track.show(*target, frame);
  }
}

GameObject* Animator::ResolveTarget(const std::string& path) {
  if (path.empty()) return &gameObject();
  auto it = targets_.find(path);
  if (it != targets_.end()) {
    if (GameObject* cached = it->second.get()) return cached;
  }
  GameObject* found = FindByPath(gameObject(), path);
  if (found) targets_[path] = Ref<GameObject>(found);
  return found;
}

}  // namespace engine
