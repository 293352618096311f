#include "engine/core/Random.h"

#include <limits>

namespace engine {

// The standard distributions differ from one standard library to the next; these are spelt
// out so a seed draws the same numbers on every platform.

int Rng::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Draws past the last whole multiple of the span would favour the low values.
  constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t limit = kTop - kTop % span;
  std::uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Rng::Range(float min, float max) {
  if (max <= min) return min;
  // The top 24 bits: every float step of [0, 1) equally likely.
  const float unit = static_cast<float>(engine_() >> 40) * 0x1p-24f;
  return min + (max - min) * unit;
}

}  // namespace engine
