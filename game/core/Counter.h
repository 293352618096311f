#pragma once
// Counters the game stores (coins, puzzle points, booster stocks, scores, task progress) stop at
// the ends of their range instead of wrapping around to the other end.
#include <algorithm>
#include <limits>

namespace game {

constexpr int Saturate(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

constexpr int AddSaturating(int count, int amount) { return Saturate(static_cast<long long>(count) + amount); }

constexpr int SubtractSaturating(int count, int amount) { return Saturate(static_cast<long long>(count) - amount); }

}  // namespace game
