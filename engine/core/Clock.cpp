/*
 * Advances real time by the full frame and game time by the capped, scaled one.
 */
#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(float realSeconds) {
  ++frameCount_;
  unscaledDeltaTime_ = realSeconds;
  unscaledTime_ += realSeconds;
  deltaTime_ = std::min(realSeconds, maximumDeltaTime) * timeScale;
  time_ += deltaTime_;
}

}  // namespace engine
