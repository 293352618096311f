#include "engine/core/Random.h"

namespace engine {

int Rng::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

float Rng::Range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(engine_);
}

}  // namespace engine
