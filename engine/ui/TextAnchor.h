#pragma once
// Where content sits inside a rectangle: text in its label, cells in their grid.

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 (left), 0.5 or 1 (right).
inline float HorizontalFraction(TextAnchor anchor) { return static_cast<int>(anchor) % 3 * 0.5f; }
// 0 (upper), 0.5 or 1 (lower).
inline float VerticalFraction(TextAnchor anchor) { return static_cast<int>(anchor) / 3 * 0.5f; }

}  // namespace engine
