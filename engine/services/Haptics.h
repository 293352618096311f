#pragma once
// The device's vibration. This platform has no vibration motor: a pattern only leaves a trace line
// ({"kind": "haptic", "pattern": "Light"}), so scripts can see what a player would have felt.
#include <string_view>

namespace engine {

class Haptics {
 public:
  void Play(std::string_view pattern);
};

}  // namespace engine
