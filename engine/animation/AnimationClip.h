#pragma once
// A keyframed animation: tracks that drive values of the animated object (or of a child found
// by path) and events that call a named method on it at a clip time.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Keyframe {
  float time = 0;
  Vec4 value{0.0f};  // x for one value, xyz for a vector, rgba for a colour
};

enum class AnimatedProperty {
  LocalPosition,     // xyz
  LocalEulerAngles,  // xyz, degrees
  LocalScale,        // xyz
  MaterialFloat,     // x into the parameter `name` of the renderer's own material
  MaterialColor,     // rgba, likewise
  ExposedFloat,      // x into the property `name` a component exposes (AnimationTarget)
  ExposedColor,      // rgba, likewise
};

struct AnimationTrack {
  // Child names joined by '/', starting below the animated object; empty for the object itself.
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::string name;
  std::vector<Keyframe> keys;  // in time order

  // Straight lines between keys; the first and last values hold outside them.
  Vec4 Sample(float time) const;
};

struct AnimationEvent {
  float time = 0;  // seconds into the clip; the clip's length for its end
  std::string function;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

}  // namespace engine
