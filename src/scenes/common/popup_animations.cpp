/*
 * Builds the scale and slide animations for popups as state machines with their clips. ScaleClip
 * makes a clip that scales both axes together, and HideClip and PanelController both draw on it,
 * so a dialog and its panel shrink with the same clip object. Each public function builds its
 * result on the first call and hands the same shared object to later callers, so a change made
 * through one pointer shows up everywhere.
 */
#include "scenes/common/popup_animations.h"

#include <memory>

namespace scenes {

using namespace engine;

namespace {

constexpr float kPopSeconds = 0.25f;

ClipPtr ScaleClip(const char* name, float from, float to) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  for (auto axis : {AnimatedProperty::kScaleX, AnimatedProperty::kScaleY}) {
    clip->curves.push_back({"", axis, Curve::FromTo(from, to, kPopSeconds, Ease::kEaseOut)});
  }
  return clip;
}

}  // namespace

ClipPtr HideClip() {
  static const ClipPtr clip = ScaleClip("Hide", 1, 0);
  return clip;
}

ControllerPtr PanelController() {
  static const ControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->states = {
        {"Idle", nullptr, 1}, {"Show", ScaleClip("Show", 0.6f, 1), 1}, {"Hide", HideClip(), 1}};
    c->defaultState = "Idle";
    // Show goes back to Idle without a trigger, while Hide has no way out in this table.
    c->transitions = {{"Idle", "Show", {AnimatorCondition::Trigger("show")}, {}},
                      {"Show", "Idle", {}, 1.0f},
                      {"", "Hide", {AnimatorCondition::Trigger("hide")}, {}}};
    return c;
  }();
  return controller;
}

ControllerPtr ToastController() {
  static const ControllerPtr controller = [] {
    auto slide = [](const char* name, float from, float to) {
      auto clip = std::make_shared<AnimationClip>();
      clip->name = name;
      clip->curves.push_back({"", AnimatedProperty::kPositionY, Curve::FromTo(from, to, 0.3f)});
      return clip;
    };
    auto c = std::make_shared<AnimatorController>();
    // Hidden holds -1100 at both ends; In climbs 260 units to -840, exactly where Out starts.
    c->states = {{"Hidden", slide("Hidden", -1100, -1100), 1},
                 {"In", slide("In", -1100, -840), 1},
                 {"Out", slide("Out", -840, -1100), 1}};
    c->defaultState = "Hidden";
    c->transitions = {{"Hidden", "In", {AnimatorCondition::If("show")}, {}},
                      {"In", "Out", {AnimatorCondition::IfNot("show")}, {}},
                      {"Out", "In", {AnimatorCondition::If("show")}, {}}};
    return c;
  }();
  return controller;
}

}  // namespace scenes
