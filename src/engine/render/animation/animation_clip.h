#pragma once
// Animation clips: keyframed curves on an object's position, scale, rotation
// and colour (or a child's, named by path), frame tracks for flip-books, and
// named events at points of the clip. Clips are plain data, built once and
// shared between every animator that plays them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/animation/easing.h"

namespace engine {

class GameObject;

struct Keyframe {
  float time = 0;
  float value = 0;
  /// Easing of the segment from this key to the next.
  Ease ease = Ease::kLinear;
};

/// A float over time, piecewise between keyframes sorted by time; before the
/// first key it holds the first value, after the last the last value.
struct Curve {
  std::vector<Keyframe> keys;

  float Evaluate(float time) const;
  float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }

  /// From `from` at 0 to `to` at `duration`.
  static Curve FromTo(float from, float to, float duration, Ease ease = Ease::kLinear);
};

enum class AnimatedProperty {
  kPositionX,
  kPositionY,
  kScaleX,
  kScaleY,
  kRotation,  // local rotation, degrees
  kColorR,
  kColorG,
  kColorB,
  kColorA,
};

struct CurveBinding {
  /// Child names from the animated object separated by '/'; "" is the object.
  std::string path;
  AnimatedProperty property = AnimatedProperty::kPositionX;
  Curve curve;
};

/// Switches pictures over time without knowing what a picture is: `show` is
/// called with the frame index whenever the frame to show changes.
struct FrameTrack {
  std::string path;
  /// Start time of each frame, ascending; frame i shows from frameTimes[i].
  std::vector<float> frameTimes;
  std::function<void(GameObject& target, int frame)> show;

  /// Frames of equal length `frameSeconds`, starting at 0.
  static std::vector<float> EvenlySpaced(int frameCount, float frameSeconds);
};

/// A named point of the clip; the animator tells its listeners each time the
/// playhead passes it (once per loop for a looping clip).
struct AnimationEvent {
  float time = 0;
  std::string name;
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  /// Seconds; 0 means the end of the last key, frame or event.
  float length = 0;
  std::vector<CurveBinding> curves;
  std::vector<FrameTrack> frameTracks;
  std::vector<AnimationEvent> events;

  /// The clip's length in seconds (the explicit one, else the latest key).
  float Length() const;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
