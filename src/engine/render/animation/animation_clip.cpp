#include "engine/render/animation/animation_clip.h"

#include <algorithm>

namespace engine {

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key strictly after `time`; the segment starts at the one before it.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float t = ApplyEase(a.ease, (time - a.time) / span);
  return a.value + (b.value - a.value) * t;
}

Curve Curve::FromTo(float from, float to, float duration, Ease ease) {
  Curve c;
  c.keys.push_back({0, from, ease});
  c.keys.push_back({duration, to, Ease::kLinear});
  return c;
}

std::vector<float> FrameTrack::EvenlySpaced(int frameCount, float frameSeconds) {
  std::vector<float> times;
  for (int i = 0; i < frameCount; ++i) times.push_back(static_cast<float>(i) * frameSeconds);
  return times;
}

float AnimationClip::Length() const {
  if (length > 0) return length;
  float end = 0;
  for (const CurveBinding& c : curves) end = std::max(end, c.curve.endTime());
  for (const FrameTrack& f : frameTracks) {
    // A flip-book lasts one frame past its last start; guess that from the
    // spacing of the last two frames.
    if (f.frameTimes.size() >= 2) {
      size_t n = f.frameTimes.size();
      end = std::max(end, f.frameTimes[n - 1] * 2 - f.frameTimes[n - 2]);
    } else if (!f.frameTimes.empty()) {
      end = std::max(end, f.frameTimes.back());
    }
  }
  for (const AnimationEvent& e : events) end = std::max(end, e.time);
  return end;
}

}  // namespace engine
