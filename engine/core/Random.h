#pragma once
// The game's one random number source; seeded once so a run can be repeated.
#include <cstdint>
#include <random>

namespace engine {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // [min, max): max itself only where rounding lands on it.
  float Range(float min, float max);
  float value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
