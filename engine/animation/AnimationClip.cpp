/*
 * Gives a track's value at a time by mixing its neighbouring keys.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

Vec4 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return Vec4(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above leave a key on both sides: with keys at 1 and 3, time 1.5 mixes a quarter of
  // b.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float span = b.time - a.time;
  return span > 0 ? glm::mix(a.value, b.value, (time - a.time) / span) : b.value;
}

}  // namespace engine
